// Components, ownership, events and the values a form resource hands to them.
#pragma once

#include "System.h"
#include "Types.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <variant>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

// Event types, each taking the sender first.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;

// A handler published by a form class, bound by name from its form resource.
using TEventHandler = std::variant<TNotifyEvent, TMouseEvent, TKeyEvent, TKeyPressEvent,
                                   TCloseEvent, TMouseWheelUpDownEvent>;

// A property value as written in a form resource.
struct TResourceValue {
    enum Kind { Integer, Text, Identifier, Set, List } kind = Integer;
    int64_t integer = 0;
    String text;                    // Text and Identifier
    std::vector<String> items;      // Set members and List strings

    int AsInt(const String& property) const;
    bool AsBool(const String& property) const;
    const String& AsText(const String& property) const;
    const String& AsIdent(const String& property) const;
    // The value an identifier stands for, from the names the property
    // takes; any other name is a load error.
    template <typename T>
    T AsNamed(const String& property, std::initializer_list<std::pair<const char*, T>> names) const
    {
        const String& name = AsIdent(property);
        for (const auto& [known, meaning] : names)
            if (name == known)
                return meaning;
        UnknownName(property);
    }

private:
    [[noreturn]] void UnknownName(const String& property) const;
};

class TStrings {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    const String& operator[](int index) const { return items_.at(index); }
    String Strings(int index) const { return items_.at(index); }
    void Add(const String& item) { items_.push_back(item); }
    void Clear() { items_.clear(); }
    const std::vector<String>& Items() const { return items_; }
private:
    std::vector<String> items_;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    String Name;
    TComponent* Owner() const { return owner_; }
    TComponent* FindComponent(const String& name) const;
    const std::vector<TComponent*>& Components() const { return components_; }

    // Applies one property from a form resource. Returns false for a
    // property this class does not know, which the loader reports.
    virtual bool SetProperty(const String& name, const TResourceValue& value);
    // Binds an event property (OnClick, ...) to a handler. Returns false for
    // an unknown event; throws EResourceError for a handler of the wrong kind.
    virtual bool SetEvent(const String& name, const TEventHandler& handler);
    // The handler a form resource names for an event; the form classes
    // publish theirs by name, other components have none.
    virtual const TEventHandler* FindHandler(const String& name) const { return nullptr; }
    // Called once every component of the resource has its properties.
    virtual void Loaded() {}
    // Called just before the component is deleted by its owner or by Free.
    virtual void BeforeDestruction() {}

protected:
    // Helper for SetEvent: stores handler into slot when its kind matches.
    template <typename Event>
    static void AssignEvent(Event& slot, const String& name, const TEventHandler& handler)
    {
        if (auto* typed = std::get_if<Event>(&handler)) {
            slot = *typed;
            return;
        }
        throw EResourceError("Handler for " + name + " has the wrong signature");
    }

private:
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
};

// Deletes a component the way its owner would: BeforeDestruction first.
void Free(TComponent* component);

// Calls a handler; an exception escaping it goes to the application's
// standard exception box and the caller goes on.
void SafeCall(const std::function<void()>& call);
// Shows a message in the standard exception box; set by the application
// object. Until then SafeCall writes the box's text to standard error.
extern void (*HandleExceptionMessage)(const String& message);
