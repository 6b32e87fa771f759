#pragma once
// The advertising service the game's adverts talk to, and a local simulated provider.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace eng {

/// Why initialisation, a load or a show failed.
enum class AdsError {
    Unknown,
    InternalError,
    InvalidArgument,
    AdBlockerDetected,
    InitializeFailed,
    NoFill,
    Timeout,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    NoConnection,
    AlreadyShowing,
};

/// How a show ended.
enum class AdsCompletion {
    Completed, ///< watched to the end
    Skipped,   ///< the player left early
    Unknown,   ///< the end could not be determined
};

/// The error code's name as the game logs it, e.g. "NO_FILL".
std::string_view name(AdsError error);
/// The completion state's name as the game logs it: "COMPLETED", "SKIPPED" or "UNKNOWN".
std::string_view name(AdsCompletion state);

/// Common base of the listeners, so one object implementing several of them is one listener
/// for AdsService::cancelListener.
class AdsListener {
  public:
    virtual ~AdsListener() = default;
};

/// Receives the outcome of AdsService::initialize. The views are valid only during the call.
class AdsInitListener : public virtual AdsListener {
  public:
    /// Called once the service is initialised.
    virtual void onInitializationComplete() = 0;
    /// Called when initialisation failed.
    virtual void onInitializationFailed(AdsError error, std::string_view message) = 0;
};

/// Receives the outcome of AdsService::load. The views are valid only during the call.
class AdsLoadListener : public virtual AdsListener {
  public:
    /// Called when an advert for `placement` is ready to show.
    virtual void onAdLoaded(std::string_view placement) = 0;
    /// Called when no advert could be loaded for `placement`.
    virtual void onAdFailedToLoad(std::string_view placement, AdsError error, std::string_view message) = 0;
};

/// Receives the course of AdsService::show. The views are valid only during the call.
class AdsShowListener : public virtual AdsListener {
  public:
    /// Called when the advert could not be shown.
    virtual void onShowFailure(std::string_view placement, AdsError error, std::string_view message) = 0;
    /// Called when the advert starts playing.
    virtual void onShowStart(std::string_view placement) = 0;
    /// Called when the player clicks the advert.
    virtual void onShowClick(std::string_view placement) = 0;
    /// Called when the advert has ended, watched or not.
    virtual void onShowComplete(std::string_view placement, AdsCompletion state) = 0;
};

/// The operations the game's adverts use. Callbacks arrive on the main thread, never from
/// inside the call that asked for them. Inside a callback you may call any operation,
/// including cancelListener and destroying the listener that is being called.
class AdsService {
  public:
    virtual ~AdsService() = default;
    /// True once initialisation has completed.
    virtual bool isInitialized() const = 0;
    /// Starts initialisation; the outcome goes to `listener` (may be null).
    virtual void initialize(std::string_view gameId, bool testMode, AdsInitListener* listener) = 0;
    /// Asks for an advert for `placementId`; the outcome goes to `listener` (may be null).
    virtual void load(std::string_view placementId, AdsLoadListener* listener) = 0;
    /// Shows a loaded advert for `placementId`; its course goes to `listener` (may be null).
    virtual void show(std::string_view placementId, AdsShowListener* listener) = 0;
    /// Drops every pending callback to `listener`. Call it before a listener goes away.
    virtual void cancelListener(const AdsListener* listener) = 0;
};

/// Local provider: initialisation and loads finish after short waits, a show plays a
/// placeholder advert of a set length that ends completed unless the player decides otherwise.
/// Runs in real time: the owner calls update() at the start of each frame, and callbacks are
/// delivered only from there, in the order they became due. Deterministic given the same
/// sequence of calls and update() times.
class SimulatedAds final : public AdsService {
  public:
    /// The provider's waits, in real seconds.
    struct Timings {
        double initialize = 0.5; ///< from initialize() to its outcome
        double load = 1.0;       ///< from load() (or the end of initialisation) to its outcome
        double advert = 5.0;     ///< length of the placeholder advert
    };

    /// A show under way, for the overlay's countdown.
    struct ShowStatus {
        std::string placement;
        double secondsLeft = 0;
    };

    SimulatedAds() = default;
    explicit SimulatedAds(Timings timings) : timings_(timings) {}

    bool isInitialized() const override { return initialized_; }
    void initialize(std::string_view gameId, bool testMode, AdsInitListener* listener) override;
    void load(std::string_view placementId, AdsLoadListener* listener) override;
    void show(std::string_view placementId, AdsShowListener* listener) override;
    void cancelListener(const AdsListener* listener) override;

    /// Advances the real clock to `realNow` (seconds; the clock starts at 0 and never runs
    /// back) and delivers the callbacks due by then. Callbacks queued by those callbacks wait
    /// for the next update(), so one update() always finishes.
    void update(double realNow);

    /// Whether loads for `placementId` find an advert (default: yes). No fill: NO_FILL.
    void setFill(std::string_view placementId, bool fill);
    /// Makes the next initialize() fail with `error`.
    void failNextInitialization(AdsError error = AdsError::InternalError);
    /// Makes the next show() fail with `error` instead of playing.
    void failNextShow(AdsError error = AdsError::InternalError);
    /// How the next advert to start playing ends when its time runs out (default: completed).
    void setNextShowResult(AdsCompletion state);
    /// Ends the advert that is playing now with `state` (the overlay's watch or skip).
    /// Returns false when none is playing.
    bool finishShow(AdsCompletion state);
    /// Reports a click on the advert that is playing. Returns false when none is playing.
    bool clickShow();
    /// The advert playing now, if any.
    std::optional<ShowStatus> currentShow() const;
    /// Current time of the provider's clock (the last update() time).
    double now() const { return now_; }
    /// Forgets everything (pending callbacks, loaded adverts, controls, clock); keeps the timings.
    void reset();

    /// The waits in use.
    const Timings& timings() const { return timings_; }
    /// Changes the waits for requests made from now on.
    void setTimings(Timings timings) { timings_ = timings; }

  private:
    enum class Kind {
        InitComplete,
        InitFailed,
        Loaded,
        LoadFailed,
        ShowFailure,
        ShowStart,
        ShowClick,
        ShowComplete
    };
    struct Event {
        Kind kind = Kind::InitComplete;
        const AdsListener* owner = nullptr; // identity for cancelListener
        AdsInitListener* init = nullptr;
        AdsLoadListener* load = nullptr;
        AdsShowListener* show = nullptr;
        std::string placement;
        AdsError error = AdsError::Unknown;
        std::string message;
        AdsCompletion state = AdsCompletion::Completed;
    };
    struct Show {
        std::string placement;
        AdsShowListener* listener = nullptr;
        const AdsListener* owner = nullptr;
        double endsAt = 0;
        AdsCompletion result = AdsCompletion::Completed;
    };
    struct Queued {
        std::string placement;
        AdsShowListener* listener = nullptr;
        const AdsListener* owner = nullptr;
    };
    using Key = std::pair<double, uint64_t>; // due time, then order of scheduling

    void schedule(double due, Event event);
    void startShow(Queued request, double at);
    void advanceShows(double until);
    void deliver(Event& event);

    Timings timings_;
    double now_ = 0;
    uint64_t nextSeq_ = 0;
    bool initialized_ = false;
    std::optional<double> initDoneAt_; // when a pending or finished initialisation completes
    std::optional<AdsError> initFailure_;
    std::optional<AdsError> showFailure_;
    AdsCompletion nextResult_ = AdsCompletion::Completed;
    std::map<std::string, bool, std::less<>> fill_;
    std::map<std::string, int, std::less<>> ready_; // loaded adverts not yet shown, per placement
    std::map<Key, Event> pending_;
    std::optional<Show> playing_;
    std::deque<Queued> waiting_; // shows asked for while another plays
};

} // namespace eng
