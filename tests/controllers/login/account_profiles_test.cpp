/*
 * Checks how the six profile slots of a computer follow the list that the account's server holds.
 * The tests change the server directly with add_profile, delete_profile or put_avatar, or bend its
 * answers with intercept, and then let a computer sign in, restart or ask again. Work goes on
 * after those calls return, so settle() or wait_until comes before the slots are read. Slots count
 * from 0 on the server and from 1 in the local ids: slot 1 is "profile-2". An interceptor stays
 * until another replaces it or intercept({}) clears it, so its place among the calls decides which
 * answers a computer gets.
 */
#include "controllers/login/account_fixture.h"

#include "vesko_play/services/profiles/profile_photo.h"
#include "vesko_play/services/sync/sync_database.h"
#include "vesko_play/support/files.h"
#include "vesko_play/support/json.h"

#include <QImage>

#include <functional>
#include <string>

namespace vesko::test {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;

using AccountProfiles = AccountFixture;

// A profile without a picture gives an empty path, which the tests compare with "".
std::filesystem::path picture_of(Computer& on, const char* profile_id)
{
    return to_path(on.login().carregar_perfil(profile_id).value("avatarPath").toString());
}

// The same text is expected for a refused connection and for a 500, so a test that compares it
// does not tell the two apart.
const QString UNREACHABLE =
    "Não foi possível acessar o serviço de contas. Verifique sua conexão com a internet e tente novamente.";

/// Each slot that the picker may offer: its name, or "-" for one without a list.
QString offered_slots(Computer& on)
{
    QStringList names;
    for (const QVariant& entry : on.login().carregar_perfis()) {
        const QVariantMap slot = entry.toMap();
        // A slot that is not available is left out rather than marked, so the text gets shorter:
        // "Ana Eva - - - -" becomes "Ana Eva" once the four empty slots are withdrawn.
        if (slot.value("available").toBool()) {
            names.append(slot.value("configured").toBool() ? slot.value("name").toString() : "-");
        }
    }
    return names.join(' ');
}

/// The account's server answers everything but its list of profiles.
void fail_the_profile_list(AccountServer& server)
{
    // Creations are POSTs to the same path and still reach serve(), so a creation refused under
    // this handler was not turned down by the server's answer to it.
    server.intercept([](const Request& request, const auto& serve) {
        return request.method == "GET" && request.path.ends_with("/sync/v1/profiles") ? Reply::empty(500)
                                                                                      : serve();
    });
}

TEST_F(AccountProfiles, UntilItsServerListsTheAccountsProfilesNoSlotIsOfferedForANewOne)
{
    server.add_profile(account.id, 0, "Ana");
    sign_in(computer);
    // Added after the sign-in, so the first computer knows Ana but not Eva, and the fresh one
    // knows neither.
    server.add_profile(account.id, 1, "Eva"); // by another computer, meanwhile
    fail_the_profile_list(server);
    Computer fresh(server.api_url());
    const std::pair<Computer*, const char*> computers[] = {{&computer, "Ana"}, {&fresh, ""}};

    for (auto [on, known] : computers) {
        // The first computer has a remembered session and comes back through restaurar_conta. The
        // fresh one has nothing to restore and must sign in.
        if (on == &computer) {
            computer.restart();
            ASSERT_EQ(on->outcome_of([&] { on->login().restaurar_conta(); }), accepted("Conta conectada."));
        } else {
            ASSERT_EQ(start_session(*on, account), accepted("Conta conectada."));
        }
        on->settle();
        EXPECT_EQ((*on)["perfisDaContaPendentes"], true);
        // The six entries are still returned while the list is missing; what changes is whether
        // each one is available.
        EXPECT_THAT(on->login().carregar_perfis(), testing::SizeIs(6));
        EXPECT_EQ(offered_slots(*on), known) << "what this computer knew, and no empty slot";
        // "profile-2" is the slot that Eva already holds on the server. Accepting Fabi here would
        // fill a place that this computer cannot know to be taken.
        EXPECT_EQ(on->outcome_of([&] { on->login().salvar_perfil_conta("profile-2", "Fabi"); }),
                  refused(UNREACHABLE));
        EXPECT_TRUE(on->login().restaurar_conta()) << "the list is asked for again";
        on->settle();
        EXPECT_EQ((*on)["perfisDaContaPendentes"], true);
    }

    server.intercept({});
    // Both computers end with the same slots, whatever each knew before the list could be read.
    for (Computer* on : {&computer, &fresh}) {
        EXPECT_TRUE(on->login().restaurar_conta());
        on->settle();
        EXPECT_EQ((*on)["perfisDaContaPendentes"], false);
        EXPECT_EQ(offered_slots(*on), "Ana Eva - - - -");
    }
    // Ana and Eva alone: neither computer's refused Fabi reached the server.
    EXPECT_EQ(server.profiles(account.id).size(), 2U);
}

TEST_F(AccountProfiles, AServerThatGoesDownWhileSignedInHasItsProfilesAskedForAgainAndOffersNoSlot)
{
    // Each up must undo its down completely, because the next pass of the loop uses the same
    // server.
    struct Failure {
        const char* name;
        std::function<void()> down;
        std::function<void()> up;
    };
    const Failure failures[] = {
        {"refused connections", [&] { server.http().stop(); }, [&] { server.http().start(); }},
        {"500", [&] { server.intercept([](const Request&, const auto&) { return Reply::empty(500); }); },
         [&] { server.intercept({}); }},
    };
    int run = 0;
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        ServerAccount as = account;
        as.id = std::to_string(100 + run);
        as.email = "conta" + std::to_string(run++) + "@example.org";
        server.put_account(as);
        server.add_profile(as.id, 0, "Ana");
        Computer on(server.api_url());
        ASSERT_EQ(start_session(on, as), accepted("Conta conectada."));
        on.settle();
        ASSERT_EQ(offered_slots(on), "Ana - - - - -");

        // Back at the picker, what another computer made meanwhile is read.
        server.add_profile(as.id, 1, "Eva");
        on.login().atualizar_perfis_conta();
        on.settle();
        EXPECT_EQ(on["perfisDaContaPendentes"], false);
        EXPECT_EQ(offered_slots(on), "Ana Eva - - - -");

        failure.down();
        on.login().atualizar_perfis_conta();
        // Read before settle(), so this is the state from the moment of asking, before the failure
        // is known. An earlier successful list does not count for the new visit.
        EXPECT_EQ(on["perfisDaContaPendentes"], true) << "nothing listed in this visit yet";
        EXPECT_EQ(offered_slots(on), "Ana Eva");
        on.settle();
        EXPECT_EQ(on["perfisDaContaPendentes"], true);
        EXPECT_EQ(on["conectandoConta"], false) << "the picker tells of the failure and offers a retry";
        EXPECT_EQ(offered_slots(on), "Ana Eva");
        EXPECT_EQ(on.outcome_of([&] { on.login().salvar_perfil_conta("profile-3", "Fabi"); }),
                  refused(UNREACHABLE));
        // slots_of prints a "-" for an empty slot even when the picker may not offer it, so a Fabi
        // saved locally would show here as the third name.
        EXPECT_EQ(slots_of(on), "Ana Eva - - - -") << "nothing made on this computer alone";

        // Listed again while the server is down, and then a profile is opened.
        failure.up();
        EXPECT_TRUE(on.login().restaurar_conta());
        on.settle();
        ASSERT_EQ(offered_slots(on), "Ana Eva - - - -");
        failure.down();
        // The list was complete a moment ago. The failed opening alone puts the pending flag back
        // and withdraws the empty slots.
        EXPECT_EQ(on.open("profile-1"), refused(UNREACHABLE));
        on.settle();
        EXPECT_EQ(on["perfisDaContaPendentes"], true);
        EXPECT_EQ(on["conectandoConta"], false);
        EXPECT_EQ(offered_slots(on), "Ana Eva");

        server.add_profile(as.id, 2, "Caio");
        failure.up();
        EXPECT_TRUE(on.login().restaurar_conta()) << "the retry asks for the list";
        on.settle();
        EXPECT_EQ(on["perfisDaContaPendentes"], false);
        EXPECT_EQ(offered_slots(on), "Ana Eva Caio - - -");
        EXPECT_EQ(server.profiles(as.id).size(), 3U);
    }
}

TEST_F(AccountProfiles, AProfileMadeInASlotThatTheServerGivesToAnotherNeverTakesItsLibrary)
{
    server.add_profile(account.id, 0, "Ana");
    sign_in(computer);
    // The profile cannot be made on the server at once; another computer takes its slot meanwhile.
    server.intercept([](const Request& request, const auto& serve) {
        // Only creations fail. The list is still served, so the computer knows which slots are
        // free and accepts the new name locally.
        return request.method == "POST" && request.path.ends_with("/sync/v1/profiles") ? Reply::empty(503)
                                                                                       : serve();
    });
    ASSERT_TRUE(login().salvar_perfil_conta("profile-2", "Fabi"));
    computer.settle();
    // add_profile does not pass through the interceptor, so Eva gets slot 1 while Fabi, already
    // saved in "profile-2", has no server profile.
    const std::string eva = server.add_profile(account.id, 1, "Eva");
    server.intercept({});

    // Opening needs a server profile for Fabi, and now that creations are answered again the
    // server's slot 1 turns out to be Eva's.
    EXPECT_EQ(
        computer.open("profile-2"),
        refused("Outro perfil da sua conta já ocupa este lugar. A lista de perfis foi recarregada: crie "
                "este perfil em um lugar livre."));
    computer.settle();
    expect_nothing_open();
    // Opened on the computer's own database file, so the checks read the links as stored and not
    // as the controller shows them.
    const SyncDatabase links(computer.folder / "data" / SyncDatabase::FILE_NAME);
    EXPECT_EQ(links.remote_for_local(account.id, "profile-2"), std::nullopt);
    // Eva belongs in "profile-2", but Fabi holds it, so she goes to the next free slot,
    // "profile-3". Fabi keeps his place without a link.
    EXPECT_EQ(links.linked_local(account.id, eva), "profile-3");
    EXPECT_EQ(slots_of(computer), "Ana Fabi Eva - - -");
    EXPECT_EQ(requests_to("/profile-state"), 0) << "nothing pulled from or pushed into Eva's profile";
    EXPECT_THAT(server.records(eva), IsEmpty());
}

TEST_F(AccountProfiles, AServerThatAnswersACreationWithAnotherProfileNeitherLinksItNorStopsTheListing)
{
    const std::string ana = server.add_profile(account.id, 0, "Ana");
    sign_in(computer);
    // The reply is captured by value because the handler is called long after this function has
    // returned. A second call replaces the first handler.
    const auto answer_creations = [&](Reply reply) {
        server.intercept([reply](const Request& request, const auto& serve) {
            return request.method == "POST" && request.path.ends_with("/sync/v1/profiles") ? reply : serve();
        });
    };
    answer_creations(Reply::empty(503));
    ASSERT_TRUE(login().salvar_perfil_conta("profile-2", "Fabi"));
    computer.settle();
    // The id is Ana's, which is already linked to "profile-1". Accepting it for Fabi would join
    // two local profiles to one on the server and mix their libraries.
    answer_creations(Reply::json(dump_json(Json{{"ok", true}, {"profileId", ana}})));

    computer.restart();
    ASSERT_EQ(computer.outcome_of([&] { login().restaurar_conta(); }), accepted("Conta conectada."));
    computer.settle();
    // The list counts as read although Fabi's creation got an answer that cannot be used.
    EXPECT_EQ(computer["perfisDaContaPendentes"], false);
    EXPECT_EQ(slots_of(computer), "Ana Fabi - - - -");
    EXPECT_FALSE(computer.open("profile-2").ok);
    computer.settle();

    const SyncDatabase links(computer.folder / "data" / SyncDatabase::FILE_NAME);
    EXPECT_EQ(links.remote_for_local(account.id, "profile-2"), std::nullopt);
    // Ana's link is still the one to her own slot; the wrong answer did not move it to
    // "profile-2".
    EXPECT_EQ(links.linked_local(account.id, ana), "profile-1");
    EXPECT_EQ(requests_to("/profile-state"), 0) << "nothing pulled from or pushed into Ana's profile";
}

TEST_F(AccountProfiles, ProfileMascotAndPhotoReachASecondComputerAndThenRest)
{
    sign_in(computer);
    ASSERT_TRUE(login().salvar_perfil_conta("profile-1", "Ana"));
    // Slot 2 is left empty, so a second computer that merely filled its slots in order would show
    // "Ana Caio" and fail.
    ASSERT_TRUE(login().salvar_perfil_conta("profile-3", "Caio"));
    login().salvar_mascote_perfil("profile-1", "nova");
    login().salvar_foto_perfil("profile-3", computer.make_photo(Qt::blue));
    computer.settle();

    Computer second(server.api_url());
    sign_in(second);
    EXPECT_EQ(slots_of(second), "Ana - Caio - - -");
    EXPECT_EQ(second.login().carregar_perfil("profile-1").value("mascotId"), "nova");
    EXPECT_TRUE(files::read(picture_of(second, "profile-1"))
                == files::read(picture_of(computer, "profile-1")));
    // Pure blue gives 255 - 0 = 255. The bound of 200 lets the colour shift a little when the
    // photo is encoded, but not turn into another picture.
    const QColor centre = QImage(path_text(picture_of(second, "profile-3"))).pixelColor(48, 48);
    EXPECT_GT(centre.blue() - centre.red(), 200);

    second.login().salvar_mascote_perfil("profile-3", "glow");
    second.settle();
    // The first computer takes over the mascot chosen on the second, and then each signs in once
    // more or follows the other, so a picture that was merely received has a chance to be sent
    // back.
    for (Computer* on : {&computer, &second, &computer}) {
        sign_in(*on);
    }
    EXPECT_EQ(login().carregar_perfil("profile-3").value("mascotId"), "glow");
    for (const test::ServerProfile& profile : server.profiles(account.id)) {
        // Ana had one choice, the mascot, so version 1. Caio had a photo and then a mascot, so
        // version 2. A picture uploaded again without a new choice would raise these numbers.
        EXPECT_EQ(server.avatar(profile.id).version, profile.name == "Ana" ? 1 : 2)
            << "one upload for each choice";
    }
}

TEST_F(AccountProfiles, APictureThatTheVaultRefusedIsFetchedAgain)
{
    server.add_profile(account.id, 0, "Ana");
    Computer second(server.api_url());
    // Signed in before the mascot is chosen, so this computer holds Ana without a picture and has
    // one to fetch later.
    sign_in(second);
    sign_in(computer);
    login().salvar_mascote_perfil("profile-1", "nova");
    computer.settle();

    second.vault.fail_writes = true;
    // The session is not to be remembered. Otherwise the failing vault would refuse the sign-in
    // itself, and the picture would not be reached.
    ASSERT_TRUE(start_session(second, account, false).ok);
    second.settle();
    EXPECT_EQ(picture_of(second, "profile-1"), "");
    // The picture file and the profile's record of it go together: when the record cannot be
    // written, the file must not stay behind.
    EXPECT_THAT(second.files("data/avatars"), IsEmpty()) << "no picture that nothing names";

    second.vault.fail_writes = false;
    sign_in(second);
    EXPECT_EQ(second.login().carregar_perfil("profile-1").value("mascotId"), "nova");
}

TEST_F(AccountProfiles, APhotoThatArrivesAfterItsProfileLeftTheSlotIsNotGivenToTheNextOne)
{
    const std::string ana = server.add_profile(account.id, 0, "Ana");
    sign_in(computer);
    // Put on the server after the sign-in, so this computer has not seen it and will ask for it in
    // the next session.
    server.put_avatar(ana, encode_photo(to_path(QUrl(computer.make_photo(Qt::red)).toLocalFile())));
    // The photo is read from the server, and reaches this computer once the slot holds another profile.
    HeldAnswer photo(server, [](const Request& request) {
        return request.method == "GET" && request.path.ends_with("/avatar");
    });
    ASSERT_TRUE(start_session(computer, account).ok);
    // Once the answer is held, the request is known to belong to Ana, and the slot can change
    // hands while her photo is on its way.
    ASSERT_TRUE(wait_until([&] { return photo.arrived(); }));
    ASSERT_TRUE(login().remover_perfil("profile-1"));
    ASSERT_TRUE(login().salvar_perfil_conta("profile-1", "Novo"));
    const SyncDatabase links(computer.folder / "data" / SyncDatabase::FILE_NAME);
    // The link passes from Ana's id, through none, to that of Novo. Waiting for the last of these
    // makes the photo arrive when the slot is in full use by another server profile.
    ASSERT_TRUE(wait_until([&] {
        const auto linked = links.remote_for_local(account.id, "profile-1");
        return linked && *linked != ana;
    }));
    photo.release();
    computer.settle();

    EXPECT_EQ(slots_of(computer), "Novo - - - - -");
    EXPECT_EQ(picture_of(computer, "profile-1"), "");
    EXPECT_EQ(login().carregar_perfis().at(0).toMap().value("avatarUrl"), "");
    const std::string novo = links.remote_for_local(account.id, "profile-1").value_or("");
    // The photo must not take the longer way round either, from the slot up to Novo's server
    // profile.
    EXPECT_TRUE(server.avatar(novo).image.is_null()) << "no photo of the former profile on the server";
}

TEST_F(AccountProfiles, ServerProfilesNeverOverwriteAnOccupiedSlot)
{
    // The account is first served with its sync_source cleared, and the local names are saved in
    // that state. Putting the original account back below brings them face to face with the
    // server's profiles.
    ServerAccount unsynchronised = account;
    unsynchronised.sync_source.clear();
    server.put_account(unsynchronised);
    sign_in(computer);
    login().salvar_perfil_conta("profile-1", "Local");
    login().salvar_perfil_conta("profile-2", "FAMÍLIA");
    // Stored cut to its first 32 characters, as the server's name will be.
    login().salvar_perfil_conta("profile-5", "Sala de estar da família na praia de Ubatuba");
    server.add_profile(account.id, 0, "Ana");
    // Differs from "FAMÍLIA" in case, in outer spaces and in the accent, written here as a
    // separate combining mark. It must still count as the same name, or a second Família would
    // take a slot.
    server.add_profile(account.id, 1, " Fami\u0301lia ");
    server.add_profile(account.id, 2, "Caio");
    server.add_profile(account.id, 4, "Sala de estar da família na praia de Ubatuba");
    server.put_account(account);

    // The second pass finds the slots as the first left them and must change nothing.
    for (int run = 0; run < 2; ++run) {
        sign_in(computer);
        // Ana's slot 0 is held by Local. Slot 2 is kept for Caio, whose own it is, so she goes to
        // slot 3. The last name ends in "prai" after its 32nd character.
        EXPECT_EQ(slots_of(computer), "Local FAMÍLIA Caio Ana Sala de estar da família na prai -");
        // The four profiles added above: the matched names were not created a second time, and
        // Local was not sent up.
        EXPECT_EQ(server.profiles(account.id).size(), 4U);
    }
}

TEST_F(AccountProfiles, AProfileDeletedElsewhereIsClosedHereAndStaysDeleted)
{
    // Deleted on the server alone; this computer still has the profile open and learns of it from
    // its next request.
    server.delete_profile(open_account_profile());

    EXPECT_EQ(computer.outcome_of([&] { login().atualizar_lista_ativa(); }), refused("Perfil indisponível."));
    computer.settle();
    expect_nothing_open();

    // A new sign-in could bring the profile back from either side, so both the slots and the
    // server are checked after it.
    sign_in(computer);
    EXPECT_EQ(slots_of(computer), "- - - - - -");
    EXPECT_THAT(server.profiles(account.id), IsEmpty());
}

TEST_F(AccountProfiles, ARemovalTakesTheSnapshotAndIsRetriedUntilTheServerAcceptsIt)
{
    // Set before restart(), so that the restarted computer works with the short delay and a second
    // attempt follows soon.
    computer.delays.deletion_retry = 20ms;
    computer.restart();
    open_account_profile();
    ASSERT_EQ(computer.files("cache").size(), 1U);
    // The server now fails every request, so what happens next to the slot and its snapshot is
    // this computer's work alone.
    server.intercept([](const Request&, const auto&) { return Reply::empty(503); });

    ASSERT_TRUE(login().remover_perfil("profile-1"));
    expect_nothing_open();
    EXPECT_THAT(computer.files("cache"), IsEmpty());
    // A second request shows that the removal is tried again without any further call from the
    // test.
    ASSERT_TRUE(wait_until([&] { return requests_to("/profile-delete") >= 2; }));

    server.intercept({});
    ASSERT_TRUE(wait_until([&] { return server.profiles(account.id).empty(); }));
    computer.settle();
    EXPECT_EQ(slots_of(computer), "- - - - - -");
}

TEST_F(AccountProfiles, ASlotRemovedWhileTheDiscoveryMakesItsServerProfileIsNotMadeAgain)
{
    sign_in(computer);
    const auto is_creation = [](const Request& request) {
        return request.method == "POST" && request.path.ends_with("/sync/v1/profiles");
    };
    // The name is looked for in the raw body, so the three names must not occur in one another's
    // requests. Everything is captured by value, since the predicate outlives this call.
    const auto creation_of = [=](const char* name) {
        return [=](const Request& request) {
            return is_creation(request) && request.body.find(name) != std::string::npos;
        };
    };
    const auto wait_for = [&](const auto& request) {
        return wait_until([&] { return std::ranges::any_of(server.http().requests(), request); });
    };
    // The discovery reads the slots once all three are named.
    server.http().stall();
    ASSERT_TRUE(login().salvar_perfil_conta("profile-1", "Ana"));
    ASSERT_TRUE(login().salvar_perfil_conta("profile-2", "Bia"));
    ASSERT_TRUE(login().salvar_perfil_conta("profile-3", "Caio"));

    // One slot goes after the slots were read, while an earlier slot's profile is being made.
    server.http().stall(creation_of("Ana"));
    ASSERT_TRUE(wait_for(creation_of("Ana")));
    ASSERT_TRUE(login().remover_perfil("profile-2"));
    // Another goes while its own profile is being made.
    server.http().stall(creation_of("Caio"));
    ASSERT_TRUE(wait_for(creation_of("Caio")));
    ASSERT_TRUE(login().remover_perfil("profile-3"));
    // The answer to Caio's creation comes back to a slot that is already empty, so his server
    // profile has to be removed again.
    server.http().release();
    computer.settle();

    const auto names_on_server = [&] {
        std::vector<std::string> names;
        for (const test::ServerProfile& profile : server.profiles(account.id)) {
            names.push_back(profile.name);
        }
        return names;
    };
    EXPECT_EQ(slots_of(computer), "Ana - - - - -");
    EXPECT_THAT(names_on_server(), testing::ElementsAre("Ana"));
    // The two removals end alike but by different ways: Bia was not even asked for, while Caio's
    // creation had been sent.
    EXPECT_FALSE(std::ranges::any_of(server.http().requests(), creation_of("Bia")));
    sign_in(computer);
    EXPECT_EQ(slots_of(computer), "Ana - - - - -");
    EXPECT_THAT(names_on_server(), testing::ElementsAre("Ana"));
}

TEST_F(AccountProfiles, AServerProfileWhoseSlotIsWrittenInAnotherFormFindsItsSlot)
{
    server.add_profile(account.id, 1, "Bia");
    // Text, text with spaces and a fraction of zero all mean slot 1, the second place. "um" is no
    // number, so that profile gets no slot.
    const std::pair<Json, const char*> forms[] = {
        {"1", "- Bia - - - -"}, {" 1 ", "- Bia - - - -"}, {1.0, "- Bia - - - -"}, {"um", "- - - - - -"}};
    for (const auto& [slot, expected] : forms) {
        // The stand-in answers on its own threads: it keeps a copy.
        server.intercept([slot](const Request& request, const auto& serve) {
            // The real answer is fetched first and then rewritten, so apart from the slot the
            // profile is just as the server made it.
            Reply reply = serve();
            if (request.method != "GET" || !request.path.ends_with("/sync/v1/profiles")) {
                return reply;
            }
            Json answer = Json::parse(*reply.body);
            for (Json& profile : answer["profiles"]) {
                profile["slot"] = slot;
            }
            return Reply::json(dump_json(answer));
        });
        // A new computer for each form, so that no slot is already linked from the form before.
        Computer fresh(server.api_url());
        sign_in(fresh);
        EXPECT_EQ(slots_of(fresh), expected) << slot;
        // The profile whose slot cannot be read is left alone on the server, neither deleted nor
        // made again.
        EXPECT_EQ(server.profiles(account.id).size(), 1U);
    }
}

TEST_F(AccountProfiles, ARemovalThatTheVaultRefusedDeletesNothingOnTheServer)
{
    const std::string remote = open_account_profile();

    computer.vault.fail_writes = true;
    EXPECT_FALSE(login().remover_perfil("profile-1"));
    // The vault works again before the sign-in, so a deletion that had been noted in spite of the
    // failure would be sent now and be counted.
    computer.vault.fail_writes = false;
    sign_in(computer);

    EXPECT_EQ(slots_of(computer), "Ana - - - - -");
    EXPECT_EQ(requests_to("/profile-delete"), 0);
    ASSERT_EQ(server.profiles(account.id).size(), 1U);
    // The id is compared as well, because a profile deleted and made again would have the same
    // name.
    EXPECT_EQ(server.profiles(account.id).at(0).id, remote);
}

TEST_F(AccountProfiles, OneAccountsProfilesNeverLandInAnothers)
{
    const ServerAccount other{.id = "77", .email = "bia@example.org"};
    server.put_account(other);
    server.add_profile(account.id, 0, "Ana");
    server.add_profile(other.id, 1, "Bia");
    // Holds the lists of both accounts, so that neither is answered before the second sign-in has
    // replaced the first.
    server.http().stall([](const Request& request) { return request.path.ends_with("/profiles"); });

    ASSERT_TRUE(start_session(computer, account).ok);
    ASSERT_TRUE(start_session(computer, other).ok);
    server.http().release();
    computer.settle();

    // The two profiles have different slots, so a late list from the first account would show as
    // "Ana Bia" and not be hidden under Bia.
    EXPECT_EQ(slots_of(computer), "- Bia - - - -");
}

} // namespace
} // namespace vesko::test
