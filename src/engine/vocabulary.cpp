#include "vocabulary.hpp"

#include "keywords.hpp"
#include "vocabulary_index.hpp"

#include <algorithm>
#include <cstring>

namespace velkor::engine {

namespace {

constexpr const char* no_line_end(std::string_view s, const char* reason)
{
    return s.find_first_of("\n\r") == std::string_view::npos ? nullptr : reason;
}

}  // namespace

vocabulary::vocabulary() = default;
vocabulary::~vocabulary() = default;

const char* vocabulary::add(std::string_view from, std::string_view to, bool from_a_file)
{
    if (from.empty())
        return "empty key";
    if (from.size() > longest_key)
        return "key longer than 255 bytes";
    if (!from_a_file) {
        if (from.find('\t') != std::string_view::npos)
            return "tab in key";
        if (to.find('\t') != std::string_view::npos)
            return "tab in value";
        if (const char* reason = no_line_end(from, "line end in key"))
            return reason;
        if (const char* reason = no_line_end(to, "line end in value"))
            return reason;
    }
    starts_.push_back(bytes_.size());
    from_sizes_.push_back(static_cast<std::uint8_t>(from.size()));
    bytes_.insert(bytes_.end(), from.begin(), from.end());
    bytes_.insert(bytes_.end(), to.begin(), to.end());
    return nullptr;
}

void vocabulary::seal()
{
    starts_.push_back(bytes_.size());
    bytes_.resize(bytes_.size() + value_block, '\0');
}

vocabulary::made vocabulary::parse(std::string_view text)
{
    auto words = std::make_shared<vocabulary>();
    // Sized once, so that a large file is not copied again as the vectors grow.
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    words->bytes_.reserve(text.size() + value_block);
    words->starts_.reserve(lines + 1);
    words->from_sizes_.reserve(lines);
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return {nullptr, {number, "no tab"}};
        if (line.find('\t', tab + 1) != std::string_view::npos)
            return {nullptr, {number, "more than one tab"}};
        if (const char* reason = words->add(line.substr(0, tab), line.substr(tab + 1), true))
            return {nullptr, {number, reason}};
    }
    words->seal();
    return {std::move(words), {}};
}

vocabulary::made vocabulary::from_pairs(std::size_t count, const char* const* from, const std::size_t* from_sizes,
                                        const char* const* to, const std::size_t* to_sizes)
{
    auto words = std::make_shared<vocabulary>();
    std::size_t total = 0;
    for (std::size_t k = 0; k < count; ++k)
        total += from_sizes[k] + to_sizes[k];
    words->bytes_.reserve(total + value_block);
    words->starts_.reserve(count + 1);
    words->from_sizes_.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        if (const char* reason = words->add({from[k], from_sizes[k]}, {to[k], to_sizes[k]}, false))
            return {nullptr, {k + 1, reason}};
    words->seal();
    return {std::move(words), {}};
}

const std::shared_ptr<const vocabulary>& vocabulary::built_in()
{
    static const std::shared_ptr<const vocabulary> table = [] {
        auto words = std::make_shared<vocabulary>();
        for (const keyword_entry& pair : keywords)
            words->add(pair.english, pair.velkor, true);
        words->seal();
        return words;
    }();
    return table;
}

const vocabulary_index& vocabulary::index(direction from) const
{
    const auto side = static_cast<std::size_t>(from == direction::velkor_to_english);
    std::call_once(built_[side], [&] { indexes_[side] = std::make_unique<vocabulary_index>(*this, from); });
    return *indexes_[side];
}

}  // namespace velkor::engine
