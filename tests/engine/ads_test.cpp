/*
 * Tests the simulated advert provider against exact frame times. A test makes requests on
 * SimulatedAds and steps its clock through Frames, while Recorder, passed in as the listener, logs
 * the callbacks with their times for comparison with the expected lines. By default initialisation
 * takes 0.5 s, a load 1 s and a show 5 s, counted from the request or from the moment it stops
 * waiting for initialisation or for an earlier show. Recorder asks for a show inside its loaded
 * callback unless showOnLoad is off, so one load() can set off the whole chain.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Advertising.h"

using eng::AdsCompletion;
using eng::AdsError;
using eng::SimulatedAds;

namespace {

using Log = std::vector<std::string>;

// Drives the provider the way the engine does: update() at the start of each frame.
struct Frames {
    // A reference, so at() moves the clock of the very provider the test calls; that provider must
    // outlive this object.
    SimulatedAds& ads;
    // True just while ads.update() runs. Recorder::note() reads it to catch a callback made
    // straight from load(), show() or another call.
    bool inUpdate = false;

    void at(double t) {
        inUpdate = true;
        ads.update(t);
        inUpdate = false;
    }
    // Frames every 0.1 s from `fromTenths` to `toTenths` inclusive (exact decimal times).
    void run(int fromTenths, int toTenths) {
        // Dividing a whole count of tenths gives the same double as the literal, so i = 15 is
        // exactly 1.5 and meets a wait due at 1.5. Adding 0.1 per frame would gather rounding
        // error and could push a callback into the next frame.
        for (int i = fromTenths; i <= toTenths; ++i)
            at(i / 10.0);
    }
};

// A listener for all three kinds, like the game's advert component; logs "time what".
struct Recorder : eng::AdsInitListener, eng::AdsLoadListener, eng::AdsShowListener {
    Recorder(SimulatedAds& a, Frames& f) : ads(a), frames(f) {}
    SimulatedAds& ads;
    Frames& frames;
    Log log;
    bool showOnLoad = true; // the game shows every advert as soon as it has loaded

    // The overrides below all log through here, so each is also checked to come from update(). The
    // time has one decimal, and 1.49 would read as "1.5"; a test of exact waits must therefore
    // look at the log between frames too.
    void note(const std::string& what) {
        EXPECT_TRUE(frames.inUpdate) << "callback outside update(): " << what;
        char t[32];
        std::snprintf(t, sizeof t, "%.1f ", ads.now());
        log.push_back(t + what);
    }
    void onInitializationComplete() override { note("init"); }
    void onInitializationFailed(AdsError e, std::string_view) override {
        note("init-failed " + std::string(name(e)));
    }
    void onAdLoaded(std::string_view p) override {
        note("loaded " + std::string(p));
        // Calls back into the provider while its update() is still delivering. The start is
        // reported by a later update(): loaded at 1.5, start at 1.6.
        if (showOnLoad) ads.show(p, this);
    }
    void onAdFailedToLoad(std::string_view p, AdsError e, std::string_view message) override {
        note("load-failed " + std::string(p) + " " + std::string(name(e)));
        // The wording stays out of the log, so the tests fix the error code and ask just for some
        // message.
        EXPECT_FALSE(message.empty());
    }
    void onShowFailure(std::string_view p, AdsError e, std::string_view message) override {
        note("show-failed " + std::string(p) + " " + std::string(name(e)));
        EXPECT_FALSE(message.empty());
    }
    void onShowStart(std::string_view p) override { note("start " + std::string(p)); }
    void onShowClick(std::string_view p) override { note("click " + std::string(p)); }
    void onShowComplete(std::string_view p, AdsCompletion s) override {
        note("complete " + std::string(p) + " " + std::string(name(s)));
    }
};

// Leaves as soon as its advert starts, after asking for a click it must never hear of.
struct SelfDeleting : Recorder {
    SelfDeleting(SimulatedAds& a, Frames& f, bool& d) : Recorder(a, f), deleted(d) {}
    ~SelfDeleting() override { deleted = true; }
    // Refers to a flag owned by the test, which can still be read after this object has deleted
    // itself.
    bool& deleted;
    // The click is asked for while still listening, so the cancellation has a pending callback to
    // drop. cancelListener() must come before the delete, or the provider would keep a pointer to
    // a dead object, and the delete must come last because no member may be touched after it. The
    // object therefore has to be created with new.
    void onShowStart(std::string_view p) override {
        Recorder::onShowStart(p);
        ads.clickShow();
        ads.cancelListener(this);
        delete this;
    }
    void onShowClick(std::string_view) override { ADD_FAILURE() << "click reached a cancelled listener"; }
};

// Provider initialised at 0.5 s with the default waits.
struct AdsFixture : ::testing::Test {
    SimulatedAds ads;
    Frames frames{ads};
    Recorder rec{ads, frames};

    // Frames 0.0 to 0.5 cover the initialisation wait, so a test's first request is made at 0.5
    // and a load comes back at 1.5. Clearing the log keeps "init" out of the expected lines.
    void SetUp() override {
        ads.initialize("1234567", true, &rec);
        frames.run(0, 5);
        ASSERT_TRUE(ads.isInitialized());
        rec.log.clear();
    }
};

} // namespace

// Recorder writes these names into its log, so the expected lines of the other tests rest on them.
TEST(AdsNames, ErrorAndCompletionNamesAreTheLoggedCodes) {
    EXPECT_EQ(name(AdsError::InternalError), "INTERNAL_ERROR");
    EXPECT_EQ(name(AdsError::NoFill), "NO_FILL");
    EXPECT_EQ(name(AdsError::Timeout), "TIMEOUT");
    EXPECT_EQ(name(AdsError::NotReady), "NOT_READY");
    EXPECT_EQ(name(AdsError::NotInitialized), "NOT_INITIALIZED");
    EXPECT_EQ(name(AdsError::InitializeFailed), "INITIALIZE_FAILED");
    EXPECT_EQ(name(AdsCompletion::Completed), "COMPLETED");
    EXPECT_EQ(name(AdsCompletion::Skipped), "SKIPPED");
    EXPECT_EQ(name(AdsCompletion::Unknown), "UNKNOWN");
}

TEST_F(AdsFixture, LoadThenShowEndsAsThePlayerChose) {
    struct Case {
        const char* what;
        std::function<void(SimulatedAds&)> beforeLoad;
        int finishAtTenths; // the overlay ends the show then; 0: let the advert run out
        AdsCompletion overlayChoice;
        Log expected;
    };
    // The load asked for at 0.5 is done at 1.5; the show asked for there starts at 1.6 and, left
    // alone, ends at 1.5 + 5.0 = 6.5. finishShow() after the frame at 3.0 is reported by the next
    // frame, hence 3.1. overlayChoice plays no part where finishAtTenths is 0.
    const Case cases[] = {
        {"watched to the end",
         [](SimulatedAds&) {},
         0,
         AdsCompletion::Completed,
         {"1.5 loaded Rewarded_Android", "1.6 start Rewarded_Android",
          "6.5 complete Rewarded_Android COMPLETED"}},
        {"skip chosen ahead",
         [](SimulatedAds& a) { a.setNextShowResult(AdsCompletion::Skipped); },
         0,
         AdsCompletion::Completed,
         {"1.5 loaded Rewarded_Android", "1.6 start Rewarded_Android",
          "6.5 complete Rewarded_Android SKIPPED"}},
        {"undetermined end",
         [](SimulatedAds& a) { a.setNextShowResult(AdsCompletion::Unknown); },
         0,
         AdsCompletion::Completed,
         {"1.5 loaded Rewarded_Android", "1.6 start Rewarded_Android",
          "6.5 complete Rewarded_Android UNKNOWN"}},
        {"overlay skip",
         [](SimulatedAds&) {},
         30,
         AdsCompletion::Skipped,
         {"1.5 loaded Rewarded_Android", "1.6 start Rewarded_Android",
          "3.1 complete Rewarded_Android SKIPPED"}},
        {"overlay watch",
         [](SimulatedAds&) {},
         40,
         AdsCompletion::Completed,
         {"1.5 loaded Rewarded_Android", "1.6 start Rewarded_Android",
          "4.1 complete Rewarded_Android COMPLETED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The provider ignores a time earlier than its own, and its clock is past zero after
        // SetUp() and after each case. Without the reset, frames 0.0 to 0.5 would do nothing.
        ads.reset();
        ads.initialize("1234567", true, &rec);
        frames.run(0, 5);
        rec.log.clear();

        c.beforeLoad(ads);
        ads.load("Rewarded_Android", &rec);
        // Runs on to 8.0, past the end at 6.5, so that a repeated or late callback would appear in
        // the log.
        for (int i = 6; i <= 80; ++i) {
            frames.at(i / 10.0);
            if (i == c.finishAtTenths) {
                EXPECT_TRUE(ads.finishShow(c.overlayChoice));
            }
        }
        EXPECT_EQ(rec.log, c.expected);
        EXPECT_FALSE(ads.currentShow().has_value());
    }
}

TEST_F(AdsFixture, CurrentShowCountsDownInRealTime) {
    rec.showOnLoad = false;
    ads.load("Interstitial_Android", &rec);
    frames.run(6, 15);
    EXPECT_FALSE(ads.currentShow().has_value()) << "nothing plays before show()";
    ads.show("Interstitial_Android", &rec);
    frames.run(16, 40);
    const auto status = ads.currentShow();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->placement, "Interstitial_Android");
    // The show was asked for at 1.5, so at 4.0 it has used 2.5 of its 5 s. Counting from the start
    // callback at 1.6 would leave 2.6.
    EXPECT_NEAR(status->secondsLeft, 2.5, 1e-9);
    // Made after the frame at 4.0, so it is logged at 4.1. A click does not shorten the advert,
    // which still ends at 6.5.
    EXPECT_TRUE(ads.clickShow());
    frames.run(41, 65);
    EXPECT_FALSE(ads.currentShow().has_value());
    EXPECT_FALSE(ads.finishShow(AdsCompletion::Skipped)) << "no show is playing";
    EXPECT_EQ(rec.log,
              (Log{"1.5 loaded Interstitial_Android", "1.6 start Interstitial_Android",
                   "4.1 click Interstitial_Android", "6.5 complete Interstitial_Android COMPLETED"}));
}

TEST_F(AdsFixture, FailuresReachTheFailureCallbacksOnly) {
    struct Case {
        const char* what;
        std::function<void(SimulatedAds&, Recorder&)> act;
        Log expected;
    };
    // Failures keep the timing of successes: a load without fill is reported after its full 1 s,
    // and a show asked for at 0.5 is refused at 0.6. The frames stop at 3.0, before an advert
    // would end at 6.5, so the successful case has no completion line.
    const Case cases[] = {
        {"no fill",
         [](SimulatedAds& a, Recorder& r) {
             a.setFill("Rewarded_Revive", false);
             a.load("Rewarded_Revive", &r);
         },
         {"1.5 load-failed Rewarded_Revive NO_FILL"}},
        {"fill is per placement",
         [](SimulatedAds& a, Recorder& r) {
             a.setFill("Rewarded_Revive", false);
             a.load("Rewarded_Android", &r);
         },
         {"1.5 loaded Rewarded_Android", "1.6 start Rewarded_Android"}},
        {"failed show",
         [](SimulatedAds& a, Recorder& r) {
             // Set before the load but meant for the show: the load still succeeds at 1.5, and the
             // show asked for there fails at 1.6.
             a.failNextShow(AdsError::VideoPlayerError);
             a.load("Rewarded_Android", &r);
         },
         {"1.5 loaded Rewarded_Android", "1.6 show-failed Rewarded_Android VIDEO_PLAYER_ERROR"}},
        {"show without a load",
         [](SimulatedAds& a, Recorder& r) { a.show("Rewarded_Android", &r); },
         {"0.6 show-failed Rewarded_Android NOT_READY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ads.reset();
        rec.showOnLoad = true;
        ads.initialize("1234567", true, &rec);
        frames.run(0, 5);
        rec.log.clear();

        c.act(ads, rec);
        frames.run(6, 30);
        EXPECT_EQ(rec.log, c.expected);
    }
}

TEST_F(AdsFixture, EachLoadServesOneShow) {
    rec.showOnLoad = false;
    ads.load("Rewarded_Android", &rec);
    frames.run(6, 15);
    ads.show("Rewarded_Android", &rec);
    // Just one advert is loaded and the first request uses it up. The second is refused in the
    // next frame and does not wait for the first show to end.
    ads.show("Rewarded_Android", &rec);
    frames.at(1.6);
    EXPECT_EQ(rec.log, (Log{"1.5 loaded Rewarded_Android", "1.6 start Rewarded_Android",
                            "1.6 show-failed Rewarded_Android NOT_READY"}));
}

TEST(AdsSimulated, NothingWorksBeforeInitialisation) {
    SimulatedAds ads;
    Frames frames{ads};
    Recorder rec{ads, frames};
    ads.load("Rewarded_Android", &rec);
    ads.show("Rewarded_Android", &rec);
    // Both refusals arrive in the first update(), in the order asked, and load and show report
    // different codes.
    frames.at(0.1);
    EXPECT_EQ(rec.log, (Log{"0.1 load-failed Rewarded_Android INITIALIZE_FAILED",
                            "0.1 show-failed Rewarded_Android NOT_INITIALIZED"}));

    rec.log.clear();
    // The prepared failure serves just the first of the two initialisations. Both are asked for at
    // 0.1 and reported at 0.1 + 0.5 = 0.6, in call order, the second failing for a reason of its
    // own.
    ads.failNextInitialization(AdsError::AdBlockerDetected);
    ads.initialize("1234567", false, &rec);
    ads.initialize("", false, &rec);
    frames.run(2, 10);
    EXPECT_FALSE(ads.isInitialized());
    EXPECT_EQ(rec.log, (Log{"0.6 init-failed AD_BLOCKER_DETECTED", "0.6 init-failed INVALID_ARGUMENT"}));
}

TEST(AdsSimulated, CallbacksArriveOnlyFromUpdateAfterTheirWaits) {
    SimulatedAds ads;
    Frames frames{ads};
    Recorder rec{ads, frames};
    ads.initialize("1234567", true, &rec);
    ads.load("Rewarded_Android", &rec); // asked during initialisation: waits for it
    EXPECT_TRUE(rec.log.empty()) << "no callback from inside the call";
    EXPECT_FALSE(ads.isInitialized());

    // Frames fall just before a due time and exactly on it. The load asked for at 0.0 counts its 1
    // s from the end of initialisation, which makes it due at 1.5 and not at 1.0.
    frames.at(0.49);
    EXPECT_TRUE(rec.log.empty());
    frames.at(0.5);
    EXPECT_EQ(rec.log, (Log{"0.5 init"}));
    frames.at(1.49);
    frames.at(0.2); // a clock that runs back changes nothing
    EXPECT_EQ(ads.now(), 1.49);
    EXPECT_EQ(rec.log.size(), 1u);
    frames.at(1.5);
    EXPECT_EQ(rec.log, (Log{"0.5 init", "1.5 loaded Rewarded_Android"}));
    // The show asked for inside the loaded callback reports its start in the next frame.
    frames.at(1.5);
    EXPECT_EQ(rec.log.back(), "1.5 start Rewarded_Android");
}

TEST(AdsSimulated, OneLateFrameDeliversEverythingDueInOrder) {
    SimulatedAds ads;
    Frames frames{ads};
    Recorder rec{ads, frames};
    ads.initialize("1234567", true, &rec);
    ads.load("Rewarded_Android", &rec);
    // Initialisation was due at 0.5 and the load at 1.5, but the first frame comes at 10.0 and
    // delivers both. The next frame has the same time and still delivers the start, with the full
    // 5 s left because the show was asked for at 10.0.
    frames.at(10.0);
    EXPECT_EQ(rec.log, (Log{"10.0 init", "10.0 loaded Rewarded_Android"}));
    frames.at(10.0);
    EXPECT_EQ(rec.log.back(), "10.0 start Rewarded_Android");
    EXPECT_NEAR(ads.currentShow().value().secondsLeft, 5.0, 1e-9) << "a show counts from when it was asked";
}

TEST_F(AdsFixture, CallbacksDueInOneFrameArriveInDueOrder) {
    rec.showOnLoad = false;
    ads.load("Rewarded_Android", &rec); // due 1.5
    // New timings apply to later requests: the first load stays due at 1.5, the next two at 0.5 +
    // 0.2 = 0.7. The single frame at 3.0 must deliver by due time, with ties in the order asked.
    ads.setTimings({0.5, 0.2, 5.0});
    ads.load("Interstitial_Android", &rec); // due 0.7
    ads.load("Rewarded_Revive", &rec);      // due 0.7, asked later
    frames.at(3.0);
    EXPECT_EQ(rec.log, (Log{"3.0 loaded Interstitial_Android", "3.0 loaded Rewarded_Revive",
                            "3.0 loaded Rewarded_Android"}));
}

TEST_F(AdsFixture, TwoLoadsInARowGiveTwoLoadedCallbacksAndTwoShows) {
    ads.setNextShowResult(AdsCompletion::Skipped); // for the first show only
    ads.load("Rewarded_Android", &rec);
    frames.at(0.6);
    // Due at 1.6, when the first show is already running, so its own show waits until 6.5 and ends
    // at 6.5 + 5.0 = 11.5. In the frame at 1.6 the start comes ahead of this loaded callback, as
    // its show was asked for at 1.5.
    ads.load("Rewarded_Android", &rec);
    frames.run(7, 130);
    // The second advert waits for the first to end, then plays its full length.
    EXPECT_EQ(rec.log, (Log{"1.5 loaded Rewarded_Android", "1.6 start Rewarded_Android",
                            "1.6 loaded Rewarded_Android", "6.5 complete Rewarded_Android SKIPPED",
                            "6.5 start Rewarded_Android", "11.5 complete Rewarded_Android COMPLETED"}));
}

TEST_F(AdsFixture, CancelledListenerReceivesNothing) {
    Recorder other{ads, frames};
    auto gone = std::make_unique<Recorder>(ads, frames);
    ads.load("Rewarded_Android", gone.get());
    ads.load("Rewarded_Revive", &other);
    // Has to happen before the object is freed, as the pending load refers to it. With its loaded
    // callback gone it asks for no show, so Rewarded_Revive can start at 1.6 without waiting.
    ads.cancelListener(gone.get()); // one object, all three listener roles
    gone.reset();
    frames.run(6, 80);
    EXPECT_EQ(other.log, (Log{"1.5 loaded Rewarded_Revive", "1.6 start Rewarded_Revive",
                              "6.5 complete Rewarded_Revive COMPLETED"}));

    // Cancelled and destroyed inside its own start callback, while another advert waits.
    other.log.clear();
    Recorder second{ads, frames};
    bool deleted = false;
    auto* leaving = new SelfDeleting(ads, frames, deleted);
    ads.load("Rewarded_Android", leaving);
    ads.load("Interstitial_Android", &second);
    // Both loads are asked for at 8.0 and done at 9.0. The leaving listener asked for its show
    // first and is gone after its start, yet its advert plays on to 9.0 + 5.0 = 14.0, and then the
    // second one starts. Cancelling silences a listener but does not end its show.
    frames.run(81, 200);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(second.log, (Log{"9.0 loaded Interstitial_Android", "14.0 start Interstitial_Android",
                               "19.0 complete Interstitial_Android COMPLETED"}));
}

TEST_F(AdsFixture, ResetForgetsEverythingButTheTimings) {
    ads.setTimings({0.5, 2.0, 3.0});
    ads.load("Rewarded_Android", &rec);
    ads.setFill("Rewarded_Revive", false);
    ads.failNextShow();
    // Has to drop a pending load, a placement without fill and a prepared show failure, and put
    // the clock back to 0, while the waits of 2 s and 3 s stay.
    ads.reset();
    EXPECT_FALSE(ads.isInitialized());
    EXPECT_EQ(ads.now(), 0.0);
    EXPECT_EQ(ads.timings().load, 2.0);

    ads.initialize("1234567", true, &rec);
    ads.load("Rewarded_Revive", &rec);
    // The load is done at 0.5 + 2.0 = 2.5 and the show ends at 2.5 + 3.0 = 5.5. That
    // Rewarded_Revive loads and plays shows that both prepared failures are gone, and no line for
    // Rewarded_Android means its load is too.
    frames.run(0, 60);
    EXPECT_EQ(rec.log, (Log{"0.5 init", "2.5 loaded Rewarded_Revive", "2.6 start Rewarded_Revive",
                            "5.5 complete Rewarded_Revive COMPLETED"}));
}
