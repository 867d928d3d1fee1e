#pragma once

/// The order in which a reader of Portuguese looks titles up, as bytes that a plain comparison puts in it.

#include <string>
#include <string_view>

namespace vesko::text {

/// Keys compare byte by byte as their texts do by the Portuguese collation: the letters first, accents and
/// case ignored, then the accents, then the case. "agora" < "Agora" < "Águas" < "Azul"; digits, blanks and
/// punctuation come before the letters, and a run of digits goes by its value: "Rocky 2" < "Rocky 10". Texts
/// that differ in nothing of this, such as the composed and the decomposed "é", or "7" and "07", have the
/// same key. Safe to call from many threads.
std::string collation_key(std::string_view text);

} // namespace vesko::text
