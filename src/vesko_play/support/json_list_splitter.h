#pragma once

/// Cuts the long lists of a JSON document into short ones while its text arrives, so they can be parsed in
/// parallel.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vesko {

/// It only follows brackets and quotes: a fault in the text shows when the batch or outline that holds it is
/// parsed.
class JsonListSplitter {
public:
    /// Receives, in order, JSON lists of consecutive elements of the document's outermost list number `list`.
    using BatchHandler = std::function<void(std::size_t list, std::string batch)>;

    JsonListSplitter(std::size_t batch_bytes, BatchHandler on_batch);

    void feed(std::string_view piece);

    /// The document so far with each outermost list emptied but for its number: `{"a":[0],"b":7,"c":[1]}`.
    [[nodiscard]] const std::string& outline() const { return outline_; }

private:
    std::size_t skip_string(std::string_view piece, std::size_t at);
    void start_batch();
    void end_batch();

    std::size_t batch_bytes_;
    BatchHandler on_batch_;
    std::string outline_;
    std::string batch_;
    std::size_t lists_ = 0;
    std::size_t depth_ = 0; ///< brackets open since the present list began, its own included
    bool in_string_ = false;
    bool escaped_ = false;
};

} // namespace vesko
