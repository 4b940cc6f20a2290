#include "translate/word_converter.hpp"

#include "translate/ascii.hpp"
#include "translate/lookup.hpp"

namespace velkor {

namespace {

// What an untranslated word becomes: lower case, but for the first letter, which keeps its case.
void append_untranslated(std::string_view letters, std::string& output)
{
    output += letters.front();
    for (const char c : letters.substr(1))
        output += to_lower(c);
}

}  // namespace

void word_converter::feed(std::string_view input, std::string& output)
{
    for (const char c : input) {
        if (is_letter(static_cast<unsigned char>(c))) {
            add_letter(c, output);
        } else {
            flush_word(output);
            output += c;
        }
    }
}

void word_converter::finish(std::string& output)
{
    flush_word(output);
}

void word_converter::add_letter(char c, std::string& output)
{
    if (!overlong_ && length_ == max_word_letters) {
        append_untranslated({word_, length_}, output);
        overlong_ = true;
    }
    if (overlong_)
        output += to_lower(c);
    else
        word_[length_++] = c;
}

void word_converter::flush_word(std::string& output)
{
    if (overlong_ || length_ == 0) {
        overlong_ = false;
        length_ = 0;
        return;
    }
    char lower[max_word_letters];
    for (std::size_t k = 0; k < length_; ++k)
        lower[k] = to_lower(word_[k]);
    const std::string_view found = find_translation({lower, length_}, from_);
    if (found.empty()) {
        append_untranslated({word_, length_}, output);
    } else {
        output += is_upper(static_cast<unsigned char>(word_[0])) ? to_upper(found.front()) : found.front();
        output += found.substr(1);
    }
    length_ = 0;
}

}  // namespace velkor
