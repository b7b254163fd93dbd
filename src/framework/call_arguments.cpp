#include "framework/call_arguments.hpp"

#include <vector>

namespace framework {
namespace {

using nlohmann::json;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_number_char(char c) {
    return is_digit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Reads one JSON text into a value without recursion: the open arrays and objects are kept in
// a vector, bounded in depth. A receipt's bytes are hundreds of thousands of small numbers, so
// those are read here digit by digit; strings with escapes and numbers that are not plain
// integers are left to nlohmann's reader, one token at a time.
class ArgumentsParser {
  public:
    ArgumentsParser(std::string_view text, bool compact_byte_arrays)
        : text_(text), compact_(compact_byte_arrays) {}

    std::expected<json, std::string> parse() {
        if (!value()) return std::unexpected(error_);
        while (true) {
            skip_space();
            if (open_.empty()) {
                if (at_ < text_.size()) return fail("text after the value");
                return std::move(root_);
            }
            json& container = *open_.back();
            if (container.is_binary()) read_bytes(container.get_binary());
            bool ok = true;
            if (first_element_) {
                first_element_ = false;
                ok = container.is_object() ? member() : value();
            } else if (char c = next(), closing = container.is_object() ? '}' : ']'; c == closing) {
                close();
            } else if (c != ',') {
                return fail(c ? "expected ',' or '" + std::string(1, closing) + "'"
                              : "unexpected end of text");
            } else {
                ok = container.is_object() ? member() : value();
            }
            if (!ok) return std::unexpected(error_);
        }
    }

    bool too_deep() const { return too_deep_; }

  private:
    char next() { return at_ < text_.size() ? text_[at_++] : '\0'; }
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    void skip_space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' ||
                                      text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    std::unexpected<std::string> fail(const std::string& what) {
        error_ = what + " at character " + std::to_string(at_);
        return std::unexpected(error_);
    }
    bool failed(const std::string& what) {
        fail(what);
        return false;
    }

    // One value where the parser stands; an array or object is opened and read on by parse().
    bool value() {
        skip_space();
        char c = peek();
        if (c == '{' || c == '[') {
            ++at_;
            if (open_.size() >= max_arguments_depth) {
                too_deep_ = true;
                return false;
            }
            bool array = c == '[';
            json container = !array     ? json::object()
                             : compact_ ? json::binary(json::binary_t::container_type())
                                        : json::array();
            open_.push_back(place(std::move(container)));
            skip_space();
            if (peek() == (array ? ']' : '}')) {
                ++at_;
                close();
            } else {
                first_element_ = true;  // read by parse(), so that nesting never recurses
            }
            return true;
        }
        if (c == '"') {
            auto text = string();
            return text && (place(json(std::move(*text))), true);
        }
        if (c == '-' || is_digit(c)) return number();
        for (auto [word, literal] : {std::pair{std::string_view("true"), json(true)},
                                     std::pair{std::string_view("false"), json(false)},
                                     std::pair{std::string_view("null"), json(nullptr)}}) {
            if (text_.substr(at_, word.size()) == word) {
                at_ += word.size();
                place(std::move(literal));
                return true;
            }
        }
        return failed(c ? "unexpected character" : "unexpected end of text");
    }

    // `"name": value` inside an object.
    bool member() {
        skip_space();
        if (peek() != '"') return failed("expected a member name");
        auto name = string();
        if (!name) return false;
        skip_space();
        if (next() != ':') return failed("expected ':'");
        key_ = std::move(*name);
        return value();
    }

    std::optional<std::string> string() {
        std::size_t start = at_++;
        bool plain = true;
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] == '\\') {
                plain = false;
                ++at_;
            } else if (static_cast<unsigned char>(text_[at_]) < 0x20) {
                plain = false;
            }
            ++at_;
        }
        if (at_ >= text_.size()) {
            fail("unterminated string");
            return std::nullopt;
        }
        ++at_;
        if (plain) return std::string(text_.substr(start + 1, at_ - start - 2));
        auto decoded = json::parse(text_.substr(start, at_ - start), nullptr, false);
        if (!decoded.is_string()) {
            at_ = start;
            fail("invalid string");
            return std::nullopt;
        }
        return decoded.get<std::string>();
    }

    bool number() {
        std::size_t start = at_;
        bool negative = peek() == '-';
        if (negative) ++at_;
        std::uint64_t magnitude = 0;
        std::size_t digits = 0;
        while (is_digit(peek()) && digits < 19) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(next() - '0');
            ++digits;
        }
        bool leading_zero = digits > 1 && text_[start + (negative ? 1 : 0)] == '0';
        if (digits > 0 && !leading_zero && !is_number_char(peek())) {
            if (!negative) return add_unsigned(magnitude);
            if (magnitude <= static_cast<std::uint64_t>(INT64_MAX)) {
                place(json(-static_cast<std::int64_t>(magnitude)));
                return true;
            }
        }
        // Fractions, exponents, long integers and malformed numbers.
        while (is_number_char(peek())) ++at_;
        auto parsed = json::parse(text_.substr(start, at_ - start), nullptr, false);
        if (!parsed.is_number()) {
            at_ = start;
            return failed("invalid number");
        }
        place(std::move(parsed));
        return true;
    }

    // The fast way through a run of bytes: "12, 0,255" up to the first element that is not a
    // plain number from 0 to 255, which the general reading then takes.
    void read_bytes(std::vector<std::uint8_t>& bytes) {
        while (true) {
            std::size_t start = at_;
            if (!first_element_) {
                skip_space();
                if (peek() != ',') return;
                ++at_;
            }
            skip_space();
            unsigned value = 0;
            std::size_t digits = 0;
            while (digits < 4 && is_digit(peek())) {
                value = value * 10 + static_cast<unsigned>(next() - '0');
                ++digits;
            }
            bool leading_zero = digits > 1 && text_[at_ - digits] == '0';
            if (digits == 0 || value > 255 || leading_zero || is_number_char(peek())) {
                at_ = start;
                return;
            }
            bytes.push_back(static_cast<std::uint8_t>(value));
            first_element_ = false;
        }
    }

    bool add_unsigned(std::uint64_t value) {
        if (value <= 255 && !open_.empty() && open_.back()->is_binary())
            open_.back()->get_binary().push_back(static_cast<std::uint8_t>(value));
        else
            place(json(value));
        return true;
    }

    void close() {
        // An empty array says nothing about its elements: it stays an array.
        if (open_.back()->is_binary() && open_.back()->get_binary().empty())
            *open_.back() = json::array();
        open_.pop_back();
    }

    // Puts a value where the parser is: the root, the next element, or the member just named.
    json* place(json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *open_.back();
        if (parent.is_object()) return &(parent[key_] = std::move(value));
        if (parent.is_binary()) {
            // Not a byte after all: the bytes so far become numbers again.
            json numbers = json::array();
            for (std::uint8_t byte : parent.get_binary()) numbers.push_back(byte);
            parent = std::move(numbers);
        }
        parent.push_back(std::move(value));
        return &parent.back();
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool compact_;
    json root_;
    std::vector<json*> open_;
    std::string key_;
    bool first_element_ = false;  // a container was opened and its first element is next
    bool too_deep_ = false;
    std::string error_;
};

}  // namespace

std::expected<InvokeBody, std::string> read_call_arguments(std::string_view text,
                                                           std::string_view command,
                                                           ArgumentsReading reading) {
    const std::string named = "آرگومان‌های فرمان " + std::string(command);
    if (text.size() > max_arguments_text)
        return std::unexpected(
            named + " از " + std::to_string(max_arguments_text / 1024 / 1024) +
            " مگابایت بزرگ‌تر است؛ فرمان اجرا نشد");
    bool bytes = reading.form == ArgumentsForm::bytes;
    ArgumentsParser parser(text, reading.compact_byte_arrays || bytes);
    auto value = parser.parse();
    if (!value) {
        if (parser.too_deep())
            return std::unexpected(named + " بیش از " + std::to_string(max_arguments_depth) +
                                   " لایه تودرتو دارد؛ فرمان اجرا نشد");
        return std::unexpected(named + " JSON درستی نیست: " + value.error());
    }
    if (!bytes) return InvokeBody(std::move(*value));
    if (value->is_binary())
        return InvokeBody(static_cast<std::vector<std::uint8_t>&&>(value->get_binary()));
    if (value->is_array() && value->empty()) return InvokeBody(std::vector<std::uint8_t>());
    return std::unexpected("بایت‌های فرمان " + std::string(command) +
                           " آرایه‌ای از عددهای 0 تا 255 نیست");
}

}  // namespace framework
