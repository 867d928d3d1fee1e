#pragma once

/// The expected failures of a metadata lookup. Each carries a Portuguese sentence.

#include "vesko_play/support/error.h"

namespace vesko::metadata {

class MetadataError : public Error {
public:
    using Error::Error;
};

/// A setting forbids the lookup.
class MetadataConfigurationError : public MetadataError {
public:
    using MetadataError::MetadataError;
};

/// A source refused the request, or failed at every attempt.
class MetadataRequestError : public MetadataError {
public:
    using MetadataError::MetadataError;
};

/// A source answered with something other than the JSON that was expected.
class MetadataResponseError : public MetadataError {
public:
    using MetadataError::MetadataError;
};

} // namespace vesko::metadata
