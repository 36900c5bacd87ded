/*
 * Reads typed values from form resources and runs component ownership and guarded handler calls.
 * Each TResourceValue reader checks the value's kind and throws an EResourceError that names the
 * property. A TComponent joins its owner's list when it is built and leaves it when it is
 * destroyed. Its destructor frees its own children first. SafeCall runs a handler and passes the
 * message of any escaping exception to HandleExceptionMessage, or to standard error when none is
 * set.
 */
#include "Classes.h"

#include <algorithm>
#include <cstdio>

namespace {
[[noreturn]] void BadValue(const String& property, const char* expected)
{
    // For example: "Property Flat expects True or False".
    throw EResourceError("Property " + property + " expects " + expected);
}
} // namespace

int TResourceValue::AsInt(const String& property) const
{
    if (kind != Integer)
        BadValue(property, "an integer");
    return static_cast<int>(integer);
}

bool TResourceValue::AsBool(const String& property) const
{
    // Only these four spellings count; TRUE, a quoted text or the integer 1 all throw.
    if (kind == Identifier && (text == "True" || text == "true"))
        return true;
    if (kind == Identifier && (text == "False" || text == "false"))
        return false;
    BadValue(property, "True or False");
}

const String& TResourceValue::AsText(const String& property) const
{
    if (kind != Text)
        BadValue(property, "a quoted text");
    return text;
}

const String& TResourceValue::AsIdent(const String& property) const
{
    if (kind != Identifier)
        BadValue(property, "a name");
    return text;
}

void TResourceValue::UnknownName(const String& property) const
{
    throw EResourceError("Unknown value " + text + " of property " + property);
}

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    // Owned components are listed in creation order, so the destructor's use of back() frees the
    // newest first.
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // Owned components go last-created first; each removes itself below.
    while (!components_.empty())
        Free(components_.back());
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

TComponent* TComponent::FindComponent(const String& name) const
{
    // Searches only directly owned components, not their children, and returns the first that
    // matches a repeated name.
    for (TComponent* component : components_)
        if (component->Name == name)
            return component;
    return nullptr;
}

void Free(TComponent* component)
{
    if (!component)
        return;
    // This runs while the object is still whole, before any destructor starts.
    component->BeforeDestruction();
    delete component;
}

bool TComponent::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "Name") {
        Name = value.AsText(name);
        return true;
    }
    // Designer bookkeeping that has no effect at run time.
    return name == "Tag" || name == "DesignSize";
}

// The base class knows no events, so every name goes back to the loader as unknown.
bool TComponent::SetEvent(const String&, const TEventHandler&)
{
    return false;
}

void (*HandleExceptionMessage)(const String& message) = nullptr;

void SafeCall(const std::function<void()>& call)
{
    String message;
    try {
        call();
        return;
    } catch (const Exception& error) {
        message = error.Message;
    } catch (const std::bad_alloc&) {
        // An allocation failure shows the standard out-of-memory text rather than an empty box.
        message = OutOfMemoryMessage;
    } catch (...) {
        // Anything else that is not the layer's exception shows an empty box.
        message.clear();
    }
    // With no handler set, the text goes to standard error prefixed "error box:", and the caller
    // still goes on.
    if (HandleExceptionMessage)
        HandleExceptionMessage(message);
    else
        std::fprintf(stderr, "error box: %s\n", EscapedControls(ExceptionBoxText(message)).c_str());
}
