/*
 * Drives the sign-in system frame by frame against fake game services that record each call. A
 * start first waits for the dependency check, then sets the client up, and signs in by itself only
 * if an earlier sign-in was saved. From there the tests follow two things that are retried with
 * growing waits or across restarts: a failed sign-in and a name the service refused. Saved data is
 * changed before StartSystems() where a test needs a player with a past.
 */
#include <optional>

#include "LeaderBoardFixture.h"

namespace blocks::leaderboard::testing {
namespace {

using Reports = std::vector<FakeGameServices::Report>;

class AuthenSubSystemTest : public LeaderBoardFixture {
protected:
    struct Answer {
        bool success;
        std::string message;
    };
    // Chooses between RequestSignIn, which saves a successful sign-in, and the bare SignIn, which
    // does not. It then runs frames so the answer can arrive; an empty result means that none came
    // in that time.
    std::optional<Answer> SignIn(bool request) {
        std::optional<Answer> answer;
        auto callback = [&](bool success, const std::string& message) { answer = Answer{success, message}; };
        if (request) {
            authen->RequestSignIn(callback);
        } else {
            authen->SignIn(callback);
        }
        Frames();
        return answer;
    }
};

TEST_F(AuthenSubSystemTest, ClientIsSetUpOnlyOnceTheDependencyCheckSucceeds) {
    StartSystems();
    Frames(5);
    EXPECT_TRUE(services.configured.empty());
    DependenciesReady();
    ASSERT_EQ(services.configured.size(), 1u);
    EXPECT_EQ(services.activations, 1);
    EXPECT_TRUE(services.configured[0].debugLog);
    EXPECT_EQ(services.authentications, 0) << "never signed in before: no sign-in at start";
}

TEST_F(AuthenSubSystemTest, ACheckThatAnsweredBeforeTheStartSetsTheClientUpAtTheStart) {
    // The check finishes before anything listens for it, so the start has to look at an answer
    // that is already there. The frames afterwards show that the set-up is not repeated.
    dependencies.Update();
    StartSystems();
    EXPECT_EQ(services.configured.size(), 1u);
    Frames(3);
    EXPECT_EQ(services.configured.size(), 1u);
}

TEST_F(AuthenSubSystemTest, FailedDependencyCheckNeverSetsTheClientUp) {
    engine.Injector().Bind<platform::ServiceDependencies>(failingDependencies);
    // With a saved sign-in the game would sign in at the start, so zero authentications below
    // really comes from the failed check.
    Authen().signIn = true;
    StartSystems();
    failingDependencies.Update();
    Frames(5);
    EXPECT_TRUE(services.configured.empty());
    EXPECT_EQ(services.authentications, 0);
}

struct AccountCase {
    const char* name;
    const char* expected;
};

class AccountNameTest : public AuthenSubSystemTest, public ::testing::WithParamInterface<AccountCase> {};

TEST_P(AccountNameTest, StoredNameIsTheAccountNameWhenSet) {
    Authen().name = GetParam().name;
    StartSystems();
    DependenciesReady();
    ASSERT_EQ(services.configured.size(), 1u);
    EXPECT_EQ(services.configured[0].accountName, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, AccountNameTest,
                         ::testing::Values(AccountCase{"", ""}, AccountCase{"Ann Lee", "Ann Lee"}));

TEST_F(AuthenSubSystemTest, OnceSignedInTheGameSignsInAtEveryStart) {
    Authen().signIn = true;
    StartSystems();
    DependenciesReady();
    Frames();
    EXPECT_EQ(services.authentications, 1);
    EXPECT_TRUE(authen->Authenticated());
}

TEST_F(AuthenSubSystemTest, AFailedSignInAtTheStartIsTriedAgainWhileTheGameRuns) {
    Authen().signIn = true;
    services.signInSucceeds = false;
    StartSystems();
    DependenciesReady();
    // In these 1800 frames an attempt on every frame would far exceed the upper limit of 10, and a
    // single attempt would miss the lower limit of 3.
    Frames(60 * 30);
    EXPECT_GE(services.authentications, 3) << "tried again without a restart";
    EXPECT_LE(services.authentications, 10) << "with growing waits";
    services.signInSucceeds = true;
    // The waits have grown by now, so the next attempt may be far off; 18000 frames leave room for
    // it.
    Frames(60 * 60 * 5);
    EXPECT_TRUE(authen->Authenticated());
    const int attempts = services.authentications;
    Frames(600);
    EXPECT_EQ(services.authentications, attempts) << "no more attempts once signed in";
}

TEST_F(AuthenSubSystemTest, SignInChecksAvailabilityThenAnExistingSignInBeforeAskingTheClient) {
    StartSystems();
    DependenciesReady();
    // Any status other than 0 counts as unavailable, and the count of zero authentications shows
    // that the client was not even asked.
    services.availability = 2;
    auto unavailable = SignIn(false);
    ASSERT_TRUE(unavailable);
    EXPECT_FALSE(unavailable->success);
    EXPECT_EQ(unavailable->message, "Play Services Unavailable");
    EXPECT_EQ(services.authentications, 0);

    services.availability = 0;
    auto first = SignIn(false);
    ASSERT_TRUE(first && first->success);
    EXPECT_EQ(services.authentications, 1);
    EXPECT_FALSE(Authen().signIn) << "a bare SignIn records nothing";

    std::optional<Answer> again;
    // Called directly and not through the helper, because the helper runs frames and would hide
    // whether the answer came inside the call.
    authen->SignIn([&](bool success, const std::string& message) { again = Answer{success, message}; });
    ASSERT_TRUE(again) << "already signed in: answered at once";
    EXPECT_TRUE(again->success);
    EXPECT_EQ(again->message, "Success");
    EXPECT_EQ(services.authentications, 1);
    authen->SignIn(nullptr);  // a missing callback is simply not called
}

TEST_F(AuthenSubSystemTest, RequestSignInSavesTheSignInBeforeTheCallersCallbackRuns) {
    StartSystems();
    DependenciesReady();
    std::optional<bool> storedWhenCalled;
    authen->RequestSignIn([&](bool, const std::string&) {
        // Reads the stored copy from within the callback, so the test fails if the flag is saved
        // only after the caller has been told.
        storedWhenCalled = Stored<data::UserAuthen>("Fundamental_Authen_UserAuthen").signIn;
    });
    Frames();
    ASSERT_TRUE(storedWhenCalled);
    EXPECT_TRUE(*storedWhenCalled);
}

TEST_F(AuthenSubSystemTest, RefusedSignInLeavesTheFlagAsItWas) {
    StartSystems();
    DependenciesReady();
    services.signInSucceeds = false;
    auto answer = SignIn(true);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->success);
    EXPECT_EQ(answer->message, "Refused");
    EXPECT_FALSE(Authen().signIn);
    EXPECT_FALSE(authen->Authenticated());
}

TEST_F(AuthenSubSystemTest, NamesAreStoredAndSentOnlyBySetAndSync) {
    StartSystems();
    DependenciesReady();
    authen->SetUserName("Local Only");
    EXPECT_EQ(Stored<data::UserAuthen>("Fundamental_Authen_UserAuthen").name, "Local Only");
    // Without a sign-in the name is stored but held back. It goes out by itself as soon as the
    // sign-in succeeds, which is why it is the first name the service receives below.
    authen->SetAndSyncUserName("Before Sign-in");
    EXPECT_EQ(authen->UserName(), "Before Sign-in");
    Frames();
    EXPECT_TRUE(services.names.empty()) << "nothing is sent before sign-in";

    ASSERT_TRUE(SignIn(true)->success);
    EXPECT_EQ(services.names, (std::vector<std::string>{"Before Sign-in"}));
    authen->SetAndSyncUserName("Signed In");
    Frames();
    EXPECT_EQ(services.names, (std::vector<std::string>{"Before Sign-in", "Signed In"}));
    // Stored only, so the service still has just the two names from before.
    authen->SetUserName("Quiet");
    Frames();
    EXPECT_EQ(services.names.size(), 2u);
}

TEST_F(AuthenSubSystemTest, ANameTheServiceDidNotTakeIsSentAgainUntilItIsEvenAfterARestart) {
    // A saved sign-in makes each restart sign in by itself, which the name needs before it can be
    // sent again.
    Authen().signIn = true;
    StartSystems();
    DependenciesReady();
    Frames();
    services.namesSucceed = false;
    authen->SetAndSyncUserName("Ann");
    Frames(60 * 20);
    EXPECT_GE(services.names.size(), 2u) << "tried again while the game runs";

    Restart();
    Frames(60 * 20);
    // The recorded names start empty after a restart, so this "Ann" was sent by the new run, and
    // the fact that it was still owed must have been saved.
    ASSERT_FALSE(services.names.empty()) << "the next run sends it after its sign-in";
    EXPECT_EQ(services.names.front(), "Ann");

    services.namesSucceed = true;
    // Long enough to outlast a wait that has grown over the failures. Once the name is taken, the
    // debt has to be cleared in storage too, or the restart below would send it again.
    Frames(60 * 60 * 5);
    Restart();
    Frames(600);
    EXPECT_TRUE(services.names.empty()) << "taken: nothing more to send";
    EXPECT_EQ(authen->UserName(), "Ann");
}

}  // namespace
}  // namespace blocks::leaderboard::testing
