#pragma once

/// What a metadata test needs: stand-in sources, a folder, and a clock that never waits.

#include "fakes/metadata_sources.h"
#include "testing/fake_clock.h"
#include "testing/temp_dir.h"

#include "vesko_play/services/metadata/metadata_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace vesko::test {

class MetadataRig : public testing::Test {
protected:
    MetadataRig()
    {
        sources.add_film({"Q83495", "The Matrix", "Matrix", 1999, ""}, "Matrix é um\n filme. ");
        sources.add_show("Saga", 2008);
        restart();
    }

    /// A new service on the same files, with `config` as it is now.
    void restart() { service = std::make_unique<metadata::MetadataService>(config, http, clock); }

    TempDir folder;
    FakeClock clock;
    HttpClient http;
    MetadataSources sources;
    metadata::MetadataConfig config = sources.config(folder.path());
    std::unique_ptr<metadata::MetadataService> service;
};

inline Reply maxlag_refusal()
{
    return Reply::json(R"({"error": {"code": "maxlag"}})");
}

} // namespace vesko::test
