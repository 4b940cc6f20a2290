#include "support/reference_converter.hpp"

#include "support/linear_walk.hpp"

#include <algorithm>

namespace velkor::test {

namespace {

bool is_letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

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

// One word under the pipeline rules.
std::string pipeline_word(std::string_view word, direction from)
{
    std::string lower_word;
    for (const char c : word) {
        if (!is_letter(c))
            return std::string(word);
        lower_word += lower(c);
    }
    std::string t(linear_walk(lower_word, from));
    if (t.empty())
        return std::string(word);
    if (word.size() >= 2 && std::all_of(word.begin(), word.end(), is_upper))
        std::transform(t.begin(), t.end(), t.begin(), upper);
    else if (is_upper(word[0]))
        t[0] = upper(t[0]);
    return t;
}

std::string classic_convert(std::string_view input, direction from)
{
    std::string out;
    reference converter(from, out);
    for (const char c : input)
        converter.take(c);
    converter.flush();
    return out;
}

std::string pipeline_convert(std::string_view input, direction from)
{
    std::string out;
    while (!input.empty()) {
        const auto word_end = std::find_if_not(input.begin(), input.end(), is_word_byte);
        const auto length = static_cast<std::size_t>(word_end - input.begin());
        if (length == 0) {
            out += input.front();
            input.remove_prefix(1);
            continue;
        }
        out += pipeline_word(input.substr(0, length), from);
        input.remove_prefix(length);
    }
    return out;
}

}  // namespace

std::string reference_convert(std::string_view input, direction from, rules rules)
{
    return rules == rules::classic ? classic_convert(input, from) : pipeline_convert(input, from);
}

}  // namespace velkor::test
