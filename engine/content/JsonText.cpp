#include "engine/content/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

using nlohmann::json;

namespace {

constexpr int kMaxDepth = 128;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// The spaces after the last line break of `ws`, or -1 when it has none.
int indentAfterBreak(const std::string& ws) {
    size_t nl = ws.rfind('\n');
    if (nl == std::string::npos) return -1;
    int n = 0;
    for (size_t i = nl + 1; i < ws.size() && ws[i] == ' '; ++i)
        ++n;
    return n;
}

class Reader {
  public:
    explicit Reader(const std::string& s) : s_(s) {
        // A byte order mark the loader reads past stays in the text before the value.
        if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0) i_ = 3;
        while (i_ + lineIndent_ < s_.size() && s_[i_ + lineIndent_] == ' ')
            ++lineIndent_;
    }
    std::string error;

    JsonText::NodePtr value(JsonText::Node* parent, int depth) {
        if (depth > kMaxDepth) return fail("nested too deep");
        skip();
        if (i_ >= s_.size()) return fail("a value is missing");
        auto n = std::make_unique<JsonText::Node>();
        n->parent = parent;
        n->fromText = true;
        n->begin = i_;
        n->lineIndent = static_cast<int>(lineIndent_);
        char c = s_[i_];
        if (c == '{' || c == '[') {
            const bool object = c == '{';
            n->kind = object ? JsonText::Node::Object : JsonText::Node::Array;
            const char close = object ? '}' : ']';
            ++i_;
            size_t from = i_;
            skip();
            if (i_ < s_.size() && s_[i_] == close) {
                n->lead = s_.substr(from, i_ - from);
                ++i_;
                n->end = i_;
                return n;
            }
            for (bool first = true;; first = false) {
                JsonText::Member m;
                m.original = true;
                m.first = first;
                if (first)
                    n->lead = s_.substr(from, i_ - from);
                else
                    m.before = s_.substr(from, i_ - from);
                if (object) {
                    size_t k = i_;
                    if (!string()) return nullptr;
                    m.keyText = s_.substr(k, i_ - k);
                    m.key = json::parse(m.keyText).get<std::string>();
                    size_t c0 = i_;
                    skip();
                    if (i_ >= s_.size() || s_[i_] != ':') return fail("expected ':'");
                    ++i_;
                    skip();
                    m.colon = s_.substr(c0, i_ - c0);
                }
                m.value = value(n.get(), depth + 1);
                if (!m.value) return nullptr;
                n->members.push_back(std::move(m));
                from = i_;
                skip();
                if (i_ >= s_.size()) return fail("unfinished container");
                if (s_[i_] == ',') {
                    ++i_;
                    skip();
                    if (n->members.size() == 1) n->sep = s_.substr(from, i_ - from);
                    continue;
                }
                if (s_[i_] != close) return fail(std::string("expected ',' or '") + close + "'");
                n->trail = s_.substr(from, i_ - from);
                ++i_;
                break;
            }
            n->hadMembers = true;
            n->end = i_;
            return n;
        }
        size_t start = i_;
        if (c == '"') {
            if (!string()) return nullptr;
        } else {
            while (i_ < s_.size() && !isSpace(s_[i_]) && s_[i_] != ',' && s_[i_] != ']' && s_[i_] != '}')
                ++i_;
        }
        n->end = i_;
        n->scalar = json::parse(s_.substr(start, i_ - start), nullptr, false);
        if (n->scalar.is_discarded()) return fail("not a JSON value");
        return n;
    }

    void skip() {
        while (i_ < s_.size() && isSpace(s_[i_])) {
            if (s_[i_] == '\n') {
                lineIndent_ = 0;
                while (i_ + 1 + lineIndent_ < s_.size() && s_[i_ + 1 + lineIndent_] == ' ')
                    ++lineIndent_;
            }
            ++i_;
        }
    }
    bool atEnd() {
        skip();
        return i_ >= s_.size();
    }

  private:
    bool string() {
        if (i_ >= s_.size() || s_[i_] != '"') return fail("expected a text"), false;
        for (++i_; i_ < s_.size(); ++i_) {
            if (s_[i_] == '\\') {
                ++i_;
            } else if (s_[i_] == '"') {
                ++i_;
                return true;
            }
        }
        return fail("unfinished text"), false;
    }
    JsonText::NodePtr fail(const std::string& what) {
        if (error.empty()) error = "at byte " + std::to_string(i_) + ": " + what;
        return nullptr;
    }

    const std::string& s_;
    size_t i_ = 0;
    size_t lineIndent_ = 0; // of the line being read: line breaks stand only between tokens
};

/// Copies text kept from the file, moving each line after the first by `delta` spaces.
void emitShifted(std::string& out, std::string_view text, int delta) {
    if (delta == 0) {
        out += text;
        return;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '\n') continue;
        size_t k = i + 1;
        while (k < text.size() && text[k] == ' ')
            ++k;
        int spaces = static_cast<int>(k - i - 1) + delta;
        out.append(static_cast<size_t>(std::max(0, spaces)), ' ');
        i = k - 1;
    }
}

int currentIndent(const std::string& out) {
    size_t nl = out.rfind('\n');
    size_t i = nl == std::string::npos ? 0 : nl + 1;
    int n = 0;
    while (i < out.size() && out[i] == ' ') {
        ++n;
        ++i;
    }
    return n;
}

struct Renderer {
    const std::string& source;
    const JsonText::Layout& layout;
    std::string out;

    void node(const JsonText::Node& n) {
        const int delta = n.fromText ? currentIndent(out) - n.lineIndent : 0;
        if (n.fromText && (!n.dirty || n.kind == JsonText::Node::Scalar)) {
            emitShifted(out, std::string_view(source).substr(n.begin, n.end - n.begin), delta);
            return;
        }
        if (n.kind == JsonText::Node::Scalar) {
            out += n.scalar.is_number() ? JsonText::number(n.scalar) : n.scalar.dump();
            return;
        }
        const bool object = n.isObject();
        if (n.members.empty()) {
            out += object ? "{}" : "[]";
            return;
        }
        // Kept separators come from the text; new ones copy its habit, or the layout's.
        std::string first, sep, trail;
        if (n.hadMembers) {
            first = n.lead;
            if (!n.sep.empty())
                sep = n.sep;
            else if (n.lead.find('\n') != std::string::npos)
                sep = "," + n.lead;
            else
                sep = ", ";
            trail = n.trail;
        } else {
            const int base = currentIndent(out);
            if (layout.pretty) {
                first = layout.newline + std::string(size_t(base + layout.unit), ' ');
                sep = "," + first;
                trail = layout.newline + std::string(size_t(base), ' ');
            } else if (n.entryList && layout.entriesBroken) {
                first = layout.newline + std::string(size_t(base + layout.childIndent), ' ');
                sep = "," + first;
                trail = layout.newline + std::string(size_t(base + layout.closeIndent), ' ');
            } else {
                sep = ", ";
            }
        }
        out += object ? '{' : '[';
        for (size_t i = 0; i < n.members.size(); ++i) {
            const JsonText::Member& m = n.members[i];
            if (i == 0)
                emitShifted(out, first, delta);
            else if (m.original && !m.first)
                emitShifted(out, m.before, delta);
            else
                emitShifted(out, sep, delta);
            if (object) {
                if (m.original) {
                    out += m.keyText;
                    out += m.colon;
                } else {
                    out += json(m.key).dump();
                    out += ": ";
                }
            }
            node(*m.value);
        }
        emitShifted(out, trail, delta);
        out += object ? '}' : ']';
    }
};

const JsonText::Node* firstChildrenList(const JsonText::Node& n, const JsonText::Node** owner) {
    for (auto& m : n.members) {
        if (n.isObject() && m.key == "children" && m.value->isArray() && !m.value->members.empty()) {
            *owner = &n;
            return m.value.get();
        }
        if (const JsonText::Node* found = firstChildrenList(*m.value, owner)) return found;
    }
    return nullptr;
}

} // namespace

JsonText::Node* JsonText::Node::get(std::string_view key) const {
    for (auto& m : members)
        if (m.key == key) return m.value.get();
    return nullptr;
}

void JsonText::Node::touch() {
    for (Node* n = this; n && !n->dirty; n = n->parent)
        n->dirty = true;
}

JsonText::Node* JsonText::Node::set(const std::string& key, NodePtr value,
                                    const std::vector<std::string>& order) {
    value->parent = this;
    Node* raw = value.get();
    touch();
    for (auto& m : members)
        if (m.key == key) {
            m.value = std::move(value);
            return raw;
        }
    auto rank = [&](const std::string& k) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == k) return static_cast<int>(i);
        return -1;
    };
    size_t at = members.size();
    if (int r = rank(key); r >= 0)
        for (size_t i = 0; i < members.size(); ++i)
            if (int other = rank(members[i].key); other > r) {
                at = i;
                break;
            }
    Member m;
    m.key = key;
    m.value = std::move(value);
    members.insert(members.begin() + static_cast<std::ptrdiff_t>(at), std::move(m));
    return raw;
}

JsonText::Node* JsonText::Node::append(NodePtr value) {
    value->parent = this;
    Node* raw = value.get();
    Member m;
    m.value = std::move(value);
    members.push_back(std::move(m));
    touch();
    return raw;
}

JsonText::NodePtr JsonText::Node::take(Node* value) {
    for (auto it = members.begin(); it != members.end(); ++it)
        if (it->value.get() == value) {
            NodePtr out = std::move(it->value);
            members.erase(it);
            out->parent = nullptr;
            touch();
            return out;
        }
    return nullptr;
}

size_t JsonText::Node::indexOf(const Node* value) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].value.get() == value) return i;
    return members.size();
}

bool JsonText::parse(std::string text, std::string& error) {
    source_ = std::move(text);
    Reader r(source_);
    root_ = r.value(nullptr, 0);
    if (root_ && !r.atEnd()) r.error = "text after the value";
    if (!root_ || !r.error.empty()) {
        error = r.error;
        root_.reset();
        return false;
    }
    readLayout();
    return true;
}

JsonText::Node* JsonText::at(const std::string& pointer) const {
    Node* n = root_.get();
    size_t i = 0;
    while (n && i < pointer.size()) {
        if (pointer[i] != '/') return nullptr;
        size_t next = pointer.find('/', i + 1);
        std::string token =
            pointer.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1);
        for (size_t k = 0; (k = token.find('~', k)) != std::string::npos; ++k)
            token.replace(k, 2, k + 1 < token.size() && token[k + 1] == '1' ? "/" : "~");
        i = next == std::string::npos ? pointer.size() : next;
        if (n->isObject()) {
            n = n->get(token);
        } else if (n->isArray()) {
            size_t index = 0;
            auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
            if (ec != std::errc() || p != token.data() + token.size() || index >= n->members.size())
                return nullptr;
            n = n->members[index].value.get();
        } else {
            return nullptr;
        }
    }
    return n;
}

JsonText::NodePtr JsonText::make(const json& value) {
    auto n = std::make_unique<Node>();
    if (value.is_object()) {
        n->kind = Node::Object;
        for (auto& [k, v] : value.items()) {
            Member m;
            m.key = k;
            m.value = make(v);
            m.value->parent = n.get();
            n->members.push_back(std::move(m));
        }
    } else if (value.is_array()) {
        n->kind = Node::Array;
        for (auto& v : value) {
            Member m;
            m.value = make(v);
            m.value->parent = n.get();
            n->members.push_back(std::move(m));
        }
    } else {
        n->scalar = value;
    }
    return n;
}

void JsonText::readLayout() {
    layout_ = Layout();
    if (source_.find("\r\n") != std::string::npos) layout_.newline = "\r\n";
    const Node* objects = root_->isObject() ? root_->get("objects") : nullptr;
    const Node* entry = objects && objects->isArray() && !objects->members.empty()
                            ? objects->members[0].value.get()
                            : (root_->isObject() ? root_.get() : nullptr);
    if (entry && entry->isObject() && entry->hadMembers) {
        int inner = indentAfterBreak(entry->lead);
        if (inner >= 0) {
            layout_.pretty = true;
            layout_.unit = std::max(1, inner - entry->lineIndent);
        }
    }
    const Node* owner = nullptr;
    if (const Node* list = firstChildrenList(*root_, &owner)) {
        int child = indentAfterBreak(list->lead), close = indentAfterBreak(list->trail);
        layout_.entriesBroken = child >= 0;
        if (child >= 0) layout_.childIndent = std::max(0, child - owner->lineIndent);
        if (close >= 0) layout_.closeIndent = std::max(0, close - owner->lineIndent);
    }
}

std::string JsonText::render() const {
    Renderer r{source_, layout_, {}};
    if (!root_) return source_;
    // What stands around the root value (the file's last line break) is kept as it was.
    r.out = source_.substr(0, root_->begin);
    r.node(*root_);
    r.out += source_.substr(root_->end);
    return r.out;
}

std::string JsonText::number(const json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) return v.dump();
    const double d = v.get<double>();
    if (!std::isfinite(d) || d == 0) return "0";
    if (std::fabs(d) < 1e15 && d == std::floor(d)) return std::to_string(static_cast<long long>(d));
    char buf[64];
    const float f = static_cast<float>(d);
#if defined(__cpp_lib_to_chars)
    std::to_chars_result r;
    if (static_cast<double>(f) == d)
        r = std::to_chars(buf, buf + sizeof buf, f);
    else
        r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
#else
    // A standard library without floating-point to_chars (the browser build's): the fewest
    // digits that read back as the same value, as printf writes them.
    const bool single = static_cast<double>(f) == d;
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, d);
        const double back = std::strtod(buf, nullptr);
        if (single ? static_cast<float>(back) == f : back == d) break;
    }
    return buf;
#endif
}

} // namespace eng
