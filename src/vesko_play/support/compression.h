#pragma once

/// zlib streams, made and read piece by piece so that the plain text never has to be in memory whole.

#include "vesko_play/support/error.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct z_stream_s;

namespace vesko {

/// A stream that is damaged or cut short.
class CompressionError : public Error {
public:
    using Error::Error;
};

/// Compresses at the fastest level.
class Deflater {
public:
    /// The stream is appended to `out`, which must outlive this object.
    explicit Deflater(std::string& out);

    void write(std::string_view plain);
    void finish();

private:
    void run(std::string_view plain, int flush);

    std::string& out_;
    std::unique_ptr<z_stream_s, void (*)(z_stream_s*)> stream_;
};

class Inflater {
public:
    /// `compressed` must outlive this object.
    explicit Inflater(std::string_view compressed);

    /// Replaces `piece` by the next `size` bytes, or by what is left of them; false at the end of the stream.
    bool read(std::string& piece, std::size_t size);

private:
    std::string_view rest_;
    bool ended_ = false;
    std::unique_ptr<z_stream_s, void (*)(z_stream_s*)> stream_;
};

} // namespace vesko
