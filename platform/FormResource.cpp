/*
 * Parses a form's text description into a tree of TResourceObject and builds the components it
 * describes. The Lexer turns the text into names, numbers, texts and one-character punctuation,
 * and the Parser nests these into objects with ordered properties. LoadFormResource applies the
 * root's properties to the form, then works depth first through the tree. For each child it
 * creates a component through the factory registered for its class, sets its parent and applies
 * its properties and events. Only after every property is set does each component's Loaded run, in
 * creation order. Every format error is raised as EResourceError.
 */
#include "FormResource.h"

#include "Controls.h"

#include <cctype>
#include <map>

namespace {

// A function-local static, so factories registered from other files' static initialisers find the
// map already built.
std::map<String, TComponentFactory>& Registry()
{
    static std::map<String, TComponentFactory> registry;
    return registry;
}

struct Token {
    // End is both the default kind and the kind returned at the end of the text; line is where the
    // token starts.
    enum Kind { End, Name, Number, Text, Punct } kind = End;
    String text;
    int64_t number = 0;
    int line = 0;
};

// Encodes one code point as UTF-8: one byte below 0x80, two below 0x800, three below 0x10000, else
// four. 233 becomes 0xC3 0xA9.
void AppendUtf8(String& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

class Lexer {
public:
    explicit Lexer(const String& text) : text_(text) {}

    Token Next()
    {
        SkipBlanks();
        Token token;
        token.line = line_;
        if (pos_ >= text_.size())
            return token;
        const char c = text_[pos_];
        // Names may contain dots, so a dotted property name such as Font.Style is one token.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            token.kind = Token::Name;
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                           text_[pos_] == '_' || text_[pos_] == '.'))
                token.text += text_[pos_++];
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '$') {
            // An optional minus comes first, then an optional '$' for hexadecimal, so "-$10" gives
            // -16.
            token.kind = Token::Number;
            bool negative = c == '-';
            if (negative)
                ++pos_;
            int base = 10;
            if (pos_ < text_.size() && text_[pos_] == '$') {
                base = 16;
                ++pos_;
            }
            String digits;
            while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_])))
                digits += text_[pos_++];
            if (digits.empty())
                Fail("a number expected");
            token.number = std::stoll(digits, nullptr, base) * (negative ? -1 : 1);
        } else if (c == '\'' || c == '#') {
            token.kind = Token::Text;
            ReadText(token.text);
        } else {
            // Any other character, such as = : [ ] ( ) , or +, is a one-character punctuation
            // token.
            token.kind = Token::Punct;
            token.text = String(1, c);
            ++pos_;
        }
        return token;
    }

    [[noreturn]] void Fail(const String& what) const
    {
        // The lexer reads only one token ahead, so for a parser error this is the line where the
        // current token ends.
        throw EResourceError("Form resource, line " + std::to_string(line_) + ": " + what);
    }

private:
    void SkipBlanks()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            // Newlines are counted here, so a "//" comment stops just before its newline and lets
            // this branch count it.
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    ++pos_;
            } else {
                break;
            }
        }
    }

    // 'quoted' parts and #code characters, written next to one another.
    void ReadText(String& out)
    {
        while (pos_ < text_.size()) {
            // 'It''s'#10'ok' yields It's, a newline and ok: a doubled quote is one quote, and a
            // quoted part cannot span lines.
            if (text_[pos_] == '\'') {
                ++pos_;
                while (true) {
                    if (pos_ >= text_.size() || text_[pos_] == '\n')
                        Fail("unterminated text");
                    if (text_[pos_] == '\'') {
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                            out += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    out += text_[pos_++];
                }
            } else if (text_[pos_] == '#') {
                ++pos_;
                String digits;
                while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
                    digits += text_[pos_++];
                if (digits.empty())
                    Fail("a character code expected after #");
                // Codes are decimal and appended as UTF-8, so #233 adds two bytes.
                AppendUtf8(out, static_cast<uint32_t>(std::stoul(digits)));
            } else {
                break;
            }
        }
    }

    // Only a reference is held, so the text must outlive the lexer; ParseFormResource keeps both
    // inside one call.
    const String& text_;
    size_t pos_ = 0;
    int line_ = 1;
};

class Parser {
public:
    // Reads the first token at once, so token_ always holds the current token that has not been
    // consumed yet.
    explicit Parser(const String& text) : lexer_(text) { Advance(); }

    TResourceObject ParseObject()
    {
        // The expected shape is "object Name: Class", then "Name = value" properties and nested
        // objects in any order, closed by "end".
        ExpectName("object");
        TResourceObject object;
        object.line = token_.line;
        object.name = TakeName();
        ExpectPunct(":");
        object.className = TakeName();
        while (true) {
            // "end" and "object" are taken as keywords wherever an item starts, so no property can
            // carry either name.
            if (token_.kind == Token::Name && token_.text == "end") {
                Advance();
                return object;
            }
            if (token_.kind == Token::Name && token_.text == "object") {
                object.children.push_back(ParseObject());
                continue;
            }
            String property = TakeName();
            ExpectPunct("=");
            // Properties keep their file order, duplicates included, and ApplyProperties applies
            // them in that order.
            object.properties.emplace_back(property, ParseValue());
        }
    }

    void ExpectEnd()
    {
        // Only blanks and comments may follow the root's end.
        if (token_.kind != Token::End)
            lexer_.Fail("text after the last end");
    }

private:
    TResourceValue ParseValue()
    {
        TResourceValue value;
        if (token_.kind == Token::Number) {
            value.kind = TResourceValue::Integer;
            value.integer = token_.number;
            Advance();
        } else if (token_.kind == Token::Text) {
            value.kind = TResourceValue::Text;
            value.text = token_.text;
            Advance();
            // Texts joined by + form one value: 'a' + 'b' gives ab.
            while (IsPunct("+")) {
                Advance();
                if (token_.kind != Token::Text)
                    lexer_.Fail("a text expected after +");
                value.text += token_.text;
                Advance();
            }
        } else if (token_.kind == Token::Name) {
            value.kind = TResourceValue::Identifier;
            // Identifiers such as bsNone are kept as text for the property's setter to interpret.
            value.text = TakeName();
        } else if (IsPunct("[")) {
            value.kind = TResourceValue::Set;
            Advance();
            // Items need no comma between them and a trailing comma is accepted. An unclosed set
            // fails in TakeName when the text ends.
            while (!IsPunct("]")) {
                value.items.push_back(TakeName());
                if (IsPunct(","))
                    Advance();
            }
            Advance();
        } else if (IsPunct("(")) {
            value.kind = TResourceValue::List;
            Advance();
            while (!IsPunct(")")) {
                // Only texts may appear in a list; reaching the end of the text inside one also
                // fails here.
                if (token_.kind != Token::Text)
                    lexer_.Fail("a text expected in the list");
                value.items.push_back(token_.text);
                Advance();
            }
            Advance();
        } else {
            lexer_.Fail("a value expected");
        }
        return value;
    }

    void Advance() { token_ = lexer_.Next(); }
    bool IsPunct(const char* text) const { return token_.kind == Token::Punct && token_.text == text; }
    void ExpectPunct(const char* text)
    {
        if (!IsPunct(text))
            lexer_.Fail(String("'") + text + "' expected");
        Advance();
    }
    void ExpectName(const char* text)
    {
        if (token_.kind != Token::Name || token_.text != text)
            lexer_.Fail(String("'") + text + "' expected");
        Advance();
    }
    String TakeName()
    {
        if (token_.kind != Token::Name)
            lexer_.Fail("a name expected");
        String name = token_.text;
        Advance();
        return name;
    }

    Lexer lexer_;
    Token token_;
};

void ApplyProperties(TComponent* form, TComponent* component, const TResourceObject& object)
{
    for (const auto& [name, value] : object.properties) {
        const String where = " (" + object.name + ", line " + std::to_string(object.line) + ")";
        // A name longer than two characters that starts with On is an event. Its value must name a
        // handler the form has registered.
        if (name.size() > 2 && name.compare(0, 2, "On") == 0) {
            const TEventHandler* handler = form->FindHandler(value.AsIdent(name));
            if (!handler)
                throw EResourceError("Unknown handler " + value.text + where);
            if (!component->SetEvent(name, *handler))
                throw EResourceError("Unknown event " + name + where);
        } else if (!component->SetProperty(name, value)) {
            throw EResourceError("Unknown property " + name + where);
        }
    }
}

void CreateChildren(TComponent* form, TComponent* parent, const TResourceObject& object,
                    std::vector<TComponent*>& created)
{
    for (const TResourceObject& child : object.children) {
        auto factory = Registry().find(child.className);
        if (factory == Registry().end())
            throw EResourceError("Unknown class " + child.className + " (" + child.name + ")");
        // Every component, however deeply nested, is given the form rather than its parent.
        TComponent* component = factory->second(form);
        component->Name = child.name;
        // Only controls get a parent, and only under a windowed control; a timer, or a control
        // under a non-windowed one, gets none.
        if (auto* control = dynamic_cast<TControl*>(component))
            if (auto* parentControl = dynamic_cast<TWinControl*>(parent))
                control->SetParent(parentControl);
        // Properties are applied after the parent is set and before the component's own children
        // exist. created therefore lists each parent before its children.
        ApplyProperties(form, component, child);
        created.push_back(component);
        CreateChildren(form, component, child, created);
    }
}

} // namespace

TResourceObject ParseFormResource(const String& text)
{
    Parser parser(text);
    TResourceObject root = parser.ParseObject();
    parser.ExpectEnd();
    return root;
}

void LoadFormResource(TComponent* form, const String& text)
{
    TResourceObject root = ParseFormResource(text);
    form->Name = root.name;
    ApplyProperties(form, form, root);
    // The form comes first, so its Loaded runs before any child's. No Loaded runs until every
    // object's properties and events are applied.
    std::vector<TComponent*> created{form};
    CreateChildren(form, form, root, created);
    for (TComponent* component : created)
        component->Loaded();
}

void RegisterComponentClass(const String& className, TComponentFactory factory)
{
    // Registering a class name again replaces its earlier factory.
    Registry()[className] = std::move(factory);
}
