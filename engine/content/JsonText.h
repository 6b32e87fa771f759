#pragma once
// A JSON text kept as it was written, for tools that change a hand-written file: every value
// remembers its own text, so the edited document renders with what was not touched byte for byte
// and what is new laid out like the text around it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class JsonText {
  public:
    struct Node;
    using NodePtr = std::unique_ptr<Node>;

    /// One member of an object (with its key) or element of an array.
    struct Member {
        std::string key;     // decoded; empty in an array
        std::string keyText; // as written, quotes included, and what stands before the value
        std::string colon;
        /// The text from the end of the previous member to this one, its comma included.
        std::string before;
        bool original = false; // came from the text
        bool first = false;    // the first member in the text (what stands before it is `lead`)
        NodePtr value;
    };

    struct Node {
        enum Kind { Scalar, Object, Array };
        Kind kind = Scalar;
        Node* parent = nullptr;
        /// The decoded value of a scalar.
        nlohmann::json scalar;
        std::vector<Member> members;
        /// In the text: after the opening bracket, between members (of the first two), and before
        /// the closing bracket. New members are laid out with the same.
        std::string lead, sep, trail;
        bool hadMembers = false;
        /// Where the value stood in the text; none for a new value.
        bool fromText = false;
        size_t begin = 0, end = 0;
        int lineIndent = 0; // the spaces opening the line it began on
        /// A member was added, removed or replaced somewhere below: render member by member.
        bool dirty = false;
        /// A new array of scene objects: hand-written files break it over lines.
        bool entryList = false;

        bool isObject() const { return kind == Object; }
        bool isArray() const { return kind == Array; }
        /// The member's value by key, or null.
        Node* get(std::string_view key) const;
        /// The decoded text of a string scalar ("" otherwise).
        std::string text() const { return scalar.is_string() ? scalar.get<std::string>() : std::string(); }
        /// Replaces the member's value, or adds the member: before the first member whose key
        /// comes after `key` in `order`, else at the end. Returns the new value.
        Node* set(const std::string& key, NodePtr value, const std::vector<std::string>& order = {});
        /// Adds an element at the end of an array.
        Node* append(NodePtr value);
        /// Takes a member's value out (the member goes); null when it is not a member here.
        NodePtr take(Node* value);
        size_t indexOf(const Node* value) const;
        void touch();
    };

    /// Reads `text`; false with a message (the loader reads the text first: this only keeps it).
    bool parse(std::string text, std::string& error);
    Node& root() { return *root_; }
    const std::string& source() const { return source_; }

    /// The node at a JSON pointer ("/objects/2/children/0"), or null.
    Node* at(const std::string& pointer) const;

    /// A new value from JSON, laid out when rendered.
    static NodePtr make(const nlohmann::json& value);

    /// How new containers are laid out, read from the text itself.
    struct Layout {
        /// Every container broken over lines, `unit` spaces a level (a generated file).
        bool pretty = false;
        int unit = 1;
        /// Hand-written: arrays of scene objects broken, each object on a line of its own, at
        /// `childIndent` past its owner's line and the closing bracket at `closeIndent`.
        bool entriesBroken = true;
        int childIndent = 4, closeIndent = 2;
        /// The file's own line break.
        std::string newline = "\n";
    };
    const Layout& layout() const { return layout_; }

    /// The document with every change, the rest as it was written.
    std::string render() const;

    /// How a number is written: whole numbers without a point, a float's shortest exact form.
    static std::string number(const nlohmann::json& v);

  private:
    void readLayout();
    std::string source_;
    NodePtr root_;
    Layout layout_;
};

} // namespace eng
