// Form resources: the text layout `object Name: TClass ... end` with
// `Property = value` lines, and the registry of the classes it may name.
#pragma once

#include "Classes.h"

#include <functional>

// One object of a form resource, as parsed.
struct TResourceObject {
    String name;
    String className;
    std::vector<std::pair<String, TResourceValue>> properties;
    std::vector<TResourceObject> children;
    int line = 0;
};

// Parses a resource text; throws EResourceError with the line on a fault.
TResourceObject ParseFormResource(const String& text);

// Applies a parsed resource to a form: the root object's properties to the
// form itself, each nested object created by class name (owned by the form,
// parented by the enclosing control), events bound to the handlers the form
// finds by name. Unknown classes, properties and handler names throw
// EResourceError.
void LoadFormResource(TComponent* form, const String& text);

using TComponentFactory = std::function<TComponent*(TComponent* owner)>;
void RegisterComponentClass(const String& className, TComponentFactory factory);
// Registers every class of the layer that a form resource may name; the
// application object does so as it starts.
void RegisterStandardClasses();
