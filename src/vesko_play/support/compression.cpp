/*
 * Turns plain text into a zlib stream and back, with refill handing over input and the callers
 * supplying bounded room for output. Deflater appends the yield of each pass to the caller's
 * string, and finish must come last, because it drains what zlib still holds and writes the
 * stream's end. Inflater keeps the unread input and zlib's state between reads, so each call
 * continues where the previous one stopped.
 */
#include "vesko_play/support/compression.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <new>

namespace vesko {
namespace {

void end_deflating(z_stream* stream)
{
    // deflateEnd releases only what zlib allocated behind the struct, so the struct itself is
    // deleted afterwards, on leaving the function.
    const std::unique_ptr<z_stream> owned(stream);
    deflateEnd(stream);
}

void end_inflating(z_stream* stream)
{
    const std::unique_ptr<z_stream> owned(stream);
    inflateEnd(stream);
}

/// zlib counts in 32 bits, so longer input is handed over in turns.
void refill(z_stream& stream, std::string_view& input)
{
    if (stream.avail_in == 0) {
        stream.next_in = reinterpret_cast<const Bytef*>(input.data());
        stream.avail_in =
            static_cast<uInt>(std::min<std::size_t>(input.size(), std::numeric_limits<uInt>::max()));
        input.remove_prefix(stream.avail_in);
    }
}

} // namespace

Deflater::Deflater(std::string& out) : out_(out), stream_(new z_stream{}, end_deflating)
{
    if (deflateInit(stream_.get(), Z_BEST_SPEED) != Z_OK) {
        throw std::bad_alloc();
    }
}

void Deflater::write(std::string_view plain)
{
    run(plain, Z_NO_FLUSH);
}

void Deflater::finish()
{
    run({}, Z_FINISH);
}

void Deflater::run(std::string_view plain, int flush)
{
    std::array<char, std::size_t{64} * 1024> buffer;
    do {
        refill(*stream_, plain);
        stream_->next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream_->avail_out = buffer.size();
        deflate(stream_.get(), flush);
        // A full buffer may hide pending output, so the loop repeats until a pass leaves room,
        // which also means that zlib has used up its input.
        out_.append(buffer.data(), buffer.size() - stream_->avail_out);
    } while (stream_->avail_out == 0 || !plain.empty());
}

Inflater::Inflater(std::string_view compressed) : rest_(compressed), stream_(new z_stream{}, end_inflating)
{
    if (inflateInit(stream_.get()) != Z_OK) {
        throw std::bad_alloc();
    }
}

bool Inflater::read(std::string& piece, std::size_t size)
{
    piece.resize(size);
    stream_->next_out = reinterpret_cast<Bytef*>(piece.data());
    stream_->avail_out = static_cast<uInt>(size);
    while (!ended_ && stream_->avail_out > 0) {
        refill(*stream_, rest_);
        const int status = inflate(stream_.get(), Z_NO_FLUSH);
        ended_ = status == Z_STREAM_END;
        // When the input runs out before the stream's end, inflate can make no progress and
        // reports Z_BUF_ERROR, so a truncated stream throws here too.
        if (!ended_ && status != Z_OK) {
            throw CompressionError(zError(status));
        }
    }
    piece.resize(size - stream_->avail_out);
    return !piece.empty();
}

} // namespace vesko
