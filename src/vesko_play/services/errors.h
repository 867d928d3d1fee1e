#pragma once

/// The failures that the program expects of a provider or of the account server. Each carries one Portuguese
/// message, which the interface shows unchanged.

#include "vesko_play/support/error.h"

namespace vesko {

class CatalogError : public Error {
public:
    using Error::Error;
};

/// A server refused the credentials.
class AuthenticationError : public CatalogError {
public:
    using CatalogError::CatalogError;
};

/// The source was out of reach, or answered wrongly.
class CatalogConnectionError : public CatalogError {
public:
    using CatalogError::CatalogError;
};

/// What was received or pointed to is not a usable playlist.
class InvalidPlaylistError : public CatalogError {
public:
    using CatalogError::CatalogError;
};

} // namespace vesko
