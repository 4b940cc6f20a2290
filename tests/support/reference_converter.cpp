/*
 * Works out translations in two plain ways. The classic way takes one byte at a time, holds the
 * current run of letters and translates it when a non-letter or the end of the input comes. The
 * pipeline way looks at the whole input, tries every pair at each word start and copies words that
 * no key matches as they are.
 */
#include "support/reference_converter.hpp"

#include "support/linear_walk.hpp"

#include <algorithm>

namespace velkor::test {

namespace {

bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Bytes from 0x80 up belong to words, so a UTF-8 letter does not end one. Where char is signed
// they are negative, hence the cast.
bool is_word_byte(char c)
{
    return is_letter(c) || static_cast<unsigned char>(c) >= 0x80;
}

bool is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}

char lower(char c)
{
    return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

class reference {
public:
    reference(direction from, std::string& out) : from_(from), out_(out) {}

    void take(char c)
    {
        if (!is_letter(c)) {
            flush();
            out_ += c;
        } else if (i_ < sizeof w_ - 1) {
            // At most 39 letters are held: the fortieth byte is for the NUL that ends the word
            // when the buffer is read as a string.
            w_[i_++] = c;
            w_[i_] = '\0';
        } else {
            // A word that does not fit is never translated: what is held comes out as an unknown word would,
            // and every later letter follows in lower case.
            if (!overlong_)
                write_unknown();
            overlong_ = true;
            out_ += lower(c);
        }
    }

    // An overlong word is already written, so only the state is reset. One more call must follow
    // the last byte, or a word that ends the input is lost.
    void flush()
    {
        if (i_ > 0 && !overlong_)
            translate();
        w_[0] = '\0';
        i_ = 0;
        overlong_ = false;
    }

private:
    void write_unknown()
    {
        out_ += w_[0];
        for (std::size_t k = 1; k < i_; ++k)
            out_ += lower(w_[k]);
    }

    void translate()
    {
        const bool capflag = is_upper(w_[0]);
        for (std::size_t k = 0; k < i_; ++k)
            w_[k] = lower(w_[k]);
        const std::string_view found = linear_walk(w_, from_);
        // At least one letter is held, so t is not empty and t[0] exists. An unknown word keeps
        // only a first capital: HELLO, if in no row, gives Hello.
        std::string t = found.empty() ? std::string(w_) : std::string(found);
        if (capflag)
            t[0] = upper(t[0]);
        out_ += t;
    }

    direction from_;
    std::string& out_;
    char w_[40] = {};
    std::size_t i_ = 0;
    bool overlong_ = false;
};

std::string classic_convert(std::string_view input, direction from)
{
    std::string out;
    reference converter(from, out);
    for (const char c : input)
        converter.take(c);
    converter.flush();
    return out;
}

bool same_byte(char key, char text)
{
    return key == text || (is_letter(key) && lower(key) == lower(text));
}

// Whether `key` matches the text from its start `at`: byte for byte but for the case of letters, and up to the
// text's word end.
bool matches_at(std::string_view text, std::size_t at, std::string_view key)
{
    // A key is at most 255 bytes: on the way back a longer value is no key.
    if (key.empty() || key.size() > 255 || !is_word_byte(key.front()) || !is_word_byte(key.back())
        || text.size() - at < key.size())
        return false;
    for (std::size_t k = 0; k < key.size(); ++k)
        if (!same_byte(key[k], text[at + k]))
            return false;
    // The key "cat" matches in "cat-nap" but not in "cats". The caller sees to it that the match
    // begins at a word start.
    return at + key.size() == text.size() || !is_word_byte(text[at + key.size()]);
}

std::string in_case_of(std::string_view match, std::string value)
{
    // Two or more letters, none of them small, raise the whole value: for "xy", AB gives XY, while
    // Ab and a lone A give Xy.
    const auto letters = std::count_if(match.begin(), match.end(), is_letter);
    const bool lower_case = std::any_of(match.begin(), match.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (letters >= 2 && !lower_case)
        std::transform(value.begin(), value.end(), value.begin(), upper);
    else if (is_upper(match.front()) && !value.empty())
        value[0] = upper(value[0]);
    return value;
}

}  // namespace

std::string reference_convert(std::string_view input, std::span<const reference_pair> pairs, direction from)
{
    std::string out;
    std::size_t at = 0;
    while (at < input.size()) {
        if (!is_word_byte(input[at])) {
            out += input[at++];
            continue;
        }
        // The longest key that matches here, the first of equal ones.
        const reference_pair* best = nullptr;
        std::size_t best_size = 0;
        for (const reference_pair& pair : pairs) {
            const std::string& key = from == direction::english_to_velkor ? pair.from : pair.to;
            if (key.size() > best_size && matches_at(input, at, key)) {
                best = &pair;
                best_size = key.size();
            }
        }
        if (best != nullptr) {
            const std::string& value = from == direction::english_to_velkor ? best->to : best->from;
            out += in_case_of(input.substr(at, best_size), value);
            at += best_size;
            continue;
        }
        // The whole word is passed over so that no key is tried from its middle: the key "art"
        // leaves "cart" alone.
        while (at < input.size() && is_word_byte(input[at]))
            out += input[at++];
    }
    return out;
}

const std::vector<reference_pair>& built_in_pairs()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<reference_pair> pairs = [] {
        std::vector<reference_pair> table;
        for (std::size_t row = 0; row < vocabulary_size(); ++row)
            table.push_back({std::string(vocabulary_pair(row).english), std::string(vocabulary_pair(row).velkor)});
        return table;
    }();
    return pairs;
}

std::string reference_convert(std::string_view input, direction from, rules rules)
{
    return rules == rules::classic ? classic_convert(input, from) : reference_convert(input, built_in_pairs(), from);
}

}  // namespace velkor::test
