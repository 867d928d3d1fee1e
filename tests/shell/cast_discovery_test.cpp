#include "shell/installed_program.h"
#include "testing/network_namespace.h"

#include <gmock/gmock.h>

namespace vesko {
namespace {

using test::inside_a_network_namespace;

/// The program inside a network namespace of its own, with a TV on its LAN, where another program holds the
/// port of multicast DNS for itself.
class ProgramBesideAPortHolder : public test::InstalledProgram {
protected:
    void SetUp() override
    {
        if (inside_a_network_namespace()) {
            InstalledProgram::SetUp();
        }
    }
};

/// A discovery there once spun on a closed socket and wrote megabytes of Qt's complaints, pushing out what
/// the log held. A discovery, or three where the first misses the TV, add a few lines.
TEST_F(ProgramBesideAPortHolder, ListsTheTvAndKeepsTheLogSmall)
{
    if (!inside_a_network_namespace()) {
        test::run_again_inside_a_network_namespace(
            {{"tests/services/cast/tv_beyond_a_link.py", "lan"}, {"tests/services/cast/hold_the_port.py"}});
        return;
    }
    use_interface(R"(
        property int discoveries: 0
        Component.onCompleted: discover()
        function discover() {
            discoveries += 1
            root.castController.discover()
        }
        Connections {
            target: root.castController
            function onChanged() {
                if (root.castController.busy)
                    return
                console.warn("TVs", JSON.stringify(root.castController.devices))
                if (root.castController.devices.length === 0 && root.discoveries < 3)
                    Qt.callLater(root.discover)
                else
                    root.close()
            }
        })");

    EXPECT_EQ(run(), 0);
    const std::string found =
        R"(TVs [{"id":"0a1b2c3d-0000-4000-8000-000000000001","name":"Televisão da sala"}])";
    EXPECT_THAT(log(), testing::HasSubstr(found));
    EXPECT_THAT(log(), testing::Not(testing::HasSubstr("Socket::")));
    EXPECT_LT(log().size(), 16U * 1024) << log().substr(0, 4000);
    EXPECT_EQ(errors_, "");
}

} // namespace
} // namespace vesko
