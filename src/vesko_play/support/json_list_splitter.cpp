/*
 * Scans the arriving text byte by byte, copying what lies outside lists to the outline and what
 * lies inside one to the batch under way. The depth, string and escape state outlive a call, so a
 * piece may end anywhere, even within a string or right after a backslash. A batch is closed at a
 * comma between elements of the outermost list, or where that list ends, and is then handed over
 * with the list's number.
 */
#include "vesko_play/support/json_list_splitter.h"

#include <utility>

namespace vesko {
namespace {

/// Room for the element that fills a batch, and for the padding that a parser may want after it.
constexpr std::size_t BATCH_SLACK = std::size_t{16} * 1024;

} // namespace

JsonListSplitter::JsonListSplitter(std::size_t batch_bytes, BatchHandler on_batch)
    : batch_bytes_(batch_bytes), on_batch_(std::move(on_batch))
{}

void JsonListSplitter::feed(std::string_view piece)
{
    // The first byte of the piece that is not copied yet. Copying up to a bracket or comma also
    // steps over that byte, so the code below adds the brackets itself and the comma between two
    // batches vanishes.
    std::size_t copied = 0;
    const auto copy_to = [&](std::string& out, std::size_t end) {
        out.append(piece.substr(copied, end - copied));
        copied = end + 1;
    };

    for (std::size_t at = in_string_ ? skip_string(piece, 0) + 1 : 0; at < piece.size(); ++at) {
        const char byte = piece[at];
        if (byte == '"') {
            at = skip_string(piece, at + 1);
        } else if (depth_ == 0) {
            if (byte == '[') {
                copy_to(outline_, at);
                outline_ += '[' + std::to_string(lists_++);
                depth_ = 1;
                start_batch();
            }
        } else if (byte == '[' || byte == '{') {
            ++depth_;
        } else if (byte == ']' || byte == '}') {
            if (--depth_ == 0) {
                copy_to(batch_, at);
                outline_ += byte;
                end_batch();
            }
        } else if (byte == ',' && depth_ == 1 && batch_.size() + (at - copied) >= batch_bytes_) {
            // With `batch_bytes_` at 4, `[10,20,30]` has 3 bytes at the first comma and 6 at the
            // second, the bracket included: the batches are `[10,20]` and `[30]`.
            copy_to(batch_, at);
            end_batch();
            start_batch();
        }
    }
    copy_to(depth_ == 0 ? outline_ : batch_, piece.size());
}

/// The offset of the quote that closes the string, or the size of the piece when it goes on in the next one.
std::size_t JsonListSplitter::skip_string(std::string_view piece, std::size_t at)
{
    // The previous piece ended in an escaping backslash, so this one's first byte is literal. An
    // empty piece leaves the flag set for the next.
    if (at < piece.size() && std::exchange(escaped_, false)) {
        ++at;
    }
    const auto follows_escape = [&, first = at](std::size_t offset) {
        std::size_t run = offset;
        while (run > first && piece[run - 1] == '\\') {
            --run;
        }
        // An odd run of backslashes escapes what follows it: `\"` goes on, `\\"` closes the
        // string.
        return (offset - run) % 2 == 1;
    };
    for (; (at = piece.find('"', at)) != std::string_view::npos; ++at) {
        if (!follows_escape(at)) {
            in_string_ = false;
            return at;
        }
    }
    in_string_ = true;
    escaped_ = escaped_ || follows_escape(piece.size());
    return piece.size();
}

void JsonListSplitter::start_batch()
{
    // end_batch() gives the buffer away, so each batch reserves its own.
    batch_.reserve(batch_bytes_ + BATCH_SLACK);
    batch_ = '[';
}

void JsonListSplitter::end_batch()
{
    batch_ += ']';
    on_batch_(lists_ - 1, std::exchange(batch_, {}));
}

} // namespace vesko
