/*
 * Simulates an advertising service on a clock that only update moves forward. Requests never call
 * a listener directly: they queue events keyed by due time and sequence number, and update
 * delivers those that are due in that order. A delivered load adds one advert to its placement's
 * count in ready_, and an accepted show takes one away. One show plays at a time in playing_ while
 * others wait in waiting_, so callers initialize, load, wait for the loaded callback and then
 * show.
 */
#include "engine/services/Advertising.h"

#include <algorithm>

namespace eng {

std::string_view name(AdsError error) {
    switch (error) {
    case AdsError::Unknown:
        return "UNKNOWN";
    case AdsError::InternalError:
        return "INTERNAL_ERROR";
    case AdsError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case AdsError::AdBlockerDetected:
        return "AD_BLOCKER_DETECTED";
    case AdsError::InitializeFailed:
        return "INITIALIZE_FAILED";
    case AdsError::NoFill:
        return "NO_FILL";
    case AdsError::Timeout:
        return "TIMEOUT";
    case AdsError::NotInitialized:
        return "NOT_INITIALIZED";
    case AdsError::NotReady:
        return "NOT_READY";
    case AdsError::VideoPlayerError:
        return "VIDEO_PLAYER_ERROR";
    case AdsError::NoConnection:
        return "NO_CONNECTION";
    case AdsError::AlreadyShowing:
        return "ALREADY_SHOWING";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. The views
    // returned point at string literals and stay valid for the whole run.
    return "UNKNOWN";
}

std::string_view name(AdsCompletion state) {
    switch (state) {
    case AdsCompletion::Completed:
        return "COMPLETED";
    case AdsCompletion::Skipped:
        return "SKIPPED";
    case AdsCompletion::Unknown:
        return "UNKNOWN";
    }
    return "UNKNOWN";
}

void SimulatedAds::schedule(double due, Event event) {
    // The sequence number keeps events due at the same time in the order they were scheduled. It
    // also makes each key unique, so emplace does not drop an event.
    pending_.emplace(Key{due, nextSeq_++}, std::move(event));
}

void SimulatedAds::initialize(std::string_view gameId, bool /*testMode: every simulated advert is a test*/,
                              AdsInitListener* listener) {
    Event e;
    e.init = listener;
    // The owner is the one pointer cancelListener compares, whichever of the typed listener
    // pointers the event carries.
    e.owner = listener;
    if (initialized_) {
        e.kind = Kind::InitComplete;
        schedule(now_, std::move(e));
        return;
    }
    // An armed failure wins over the empty id check and is used up here. initDoneAt_ stays as it
    // was, so a failed first attempt leaves load refusing until another initialize.
    if (initFailure_ || gameId.empty()) {
        e.kind = Kind::InitFailed;
        e.error = initFailure_ ? *initFailure_ : AdsError::InvalidArgument;
        e.message = initFailure_ ? "Simulated initialization failure" : "The game id is empty";
        initFailure_.reset();
        schedule(now_ + timings_.initialize, std::move(e));
        return;
    }
    // A second call while the first is under way completes with it.
    if (!initDoneAt_) initDoneAt_ = now_ + timings_.initialize;
    e.kind = Kind::InitComplete;
    schedule(*initDoneAt_, std::move(e));
}

void SimulatedAds::load(std::string_view placementId, AdsLoadListener* listener) {
    Event e;
    e.load = listener;
    e.owner = listener;
    e.placement = std::string(placementId);
    if (!initialized_ && !initDoneAt_) {
        e.kind = Kind::LoadFailed;
        e.error = AdsError::InitializeFailed;
        e.message = "The advertising service is not initialized";
        schedule(now_, std::move(e));
        return;
    }
    if (placementId.empty()) {
        e.kind = Kind::LoadFailed;
        e.error = AdsError::InvalidArgument;
        e.message = "The placement id is empty";
        schedule(now_, std::move(e));
        return;
    }
    // A load asked for during initialisation starts once initialisation is done.
    const double due = std::max(now_, initDoneAt_.value_or(now_)) + timings_.load;
    // Fill is decided now, not when the load is due: a later setFill does not alter a queued load.
    // A placement never passed to setFill counts as filled.
    auto fill = fill_.find(placementId);
    if (fill != fill_.end() && !fill->second) {
        e.kind = Kind::LoadFailed;
        e.error = AdsError::NoFill;
        e.message = "No advert to fill placement " + e.placement;
    } else {
        e.kind = Kind::Loaded;
    }
    schedule(due, std::move(e));
}

void SimulatedAds::show(std::string_view placementId, AdsShowListener* listener) {
    const AdsListener* owner = listener;
    auto fail = [&](AdsError error, std::string message) {
        Event e;
        e.kind = Kind::ShowFailure;
        e.show = listener;
        e.owner = owner;
        e.placement = std::string(placementId);
        e.error = error;
        e.message = std::move(message);
        schedule(now_, std::move(e));
    };
    // Checked before anything else, so an armed failure is reported even without initialization
    // and does not use up a loaded advert.
    if (showFailure_) {
        const AdsError error = *showFailure_;
        showFailure_.reset();
        fail(error, "Simulated show failure");
        return;
    }
    if (!initialized_) return fail(AdsError::NotInitialized, "The advertising service is not initialized");
    auto ready = ready_.find(placementId);
    // The count rises when the Loaded event is delivered, so a show asked for between load and
    // that delivery is not ready.
    if (ready == ready_.end() || ready->second == 0)
        return fail(AdsError::NotReady, "Placement " + std::string(placementId) + " has no loaded advert");
    // Taken on acceptance, even if the show has to wait. With one advert loaded, a second show
    // during the first fails as not ready instead of queueing.
    --ready->second;
    Queued request{std::string(placementId), listener, owner};
    // One advert at a time: a show asked for meanwhile plays when the current one ends.
    if (playing_)
        waiting_.push_back(std::move(request));
    else
        startShow(std::move(request), now_);
}

void SimulatedAds::startShow(Queued request, double at) {
    Event e;
    e.kind = Kind::ShowStart;
    e.show = request.listener;
    e.owner = request.owner;
    e.placement = request.placement;
    schedule(at, std::move(e));
    // The show takes nextResult_ with it as it starts, and the line below restores the default, so
    // a chosen result serves one show.
    playing_ = Show{std::move(request.placement), request.listener, request.owner, at + timings_.advert,
                    nextResult_};
    nextResult_ = AdsCompletion::Completed;
}

void SimulatedAds::advanceShows(double until) {
    // One update may cover several shows. With adverts lasting 5 and two shows accepted at 10,
    // update(22) ends the first at 15, starts the second there and ends it at 20. Passing end
    // instead of now_ keeps this timing, and scheduling the completion first puts it ahead of the
    // next start at the same time.
    while (playing_ && playing_->endsAt <= until) {
        const double end = playing_->endsAt;
        Event e;
        e.kind = Kind::ShowComplete;
        e.show = playing_->listener;
        e.owner = playing_->owner;
        e.placement = std::move(playing_->placement);
        e.state = playing_->result;
        schedule(end, std::move(e));
        playing_.reset();
        if (!waiting_.empty()) {
            Queued next = std::move(waiting_.front());
            waiting_.pop_front();
            startShow(std::move(next), end);
        }
    }
}

void SimulatedAds::update(double realNow) {
    now_ = std::max(now_, realNow);
    // Has to run before limit is taken: the completions and starts it schedules would otherwise
    // get numbers at or above the limit and wait for the next update.
    advanceShows(now_);
    // Callbacks scheduled from inside the callbacks below are all due at now_ or later, so
    // they sort after every older event due by now_; stopping at them keeps one update finite.
    const uint64_t limit = nextSeq_;
    while (!pending_.empty()) {
        auto first = pending_.begin();
        if (first->first.first > now_ || first->first.second >= limit) break;
        // The event is moved out and erased before delivery because its callback may add to
        // pending_ or clear it through reset.
        Event event = std::move(first->second);
        pending_.erase(first);
        deliver(event);
    }
}

void SimulatedAds::deliver(Event& e) {
    // The service's own state changes even when the listener has been cancelled.
    switch (e.kind) {
    case Kind::InitComplete:
        initialized_ = true;
        if (e.init) e.init->onInitializationComplete();
        break;
    case Kind::InitFailed:
        if (e.init) e.init->onInitializationFailed(e.error, e.message);
        break;
    case Kind::Loaded:
        ++ready_[e.placement];
        if (e.load) e.load->onAdLoaded(e.placement);
        break;
    case Kind::LoadFailed:
        if (e.load) e.load->onAdFailedToLoad(e.placement, e.error, e.message);
        break;
    case Kind::ShowFailure:
        if (e.show) e.show->onShowFailure(e.placement, e.error, e.message);
        break;
    case Kind::ShowStart:
        if (e.show) e.show->onShowStart(e.placement);
        break;
    case Kind::ShowClick:
        if (e.show) e.show->onShowClick(e.placement);
        break;
    case Kind::ShowComplete:
        if (e.show) e.show->onShowComplete(e.placement, e.state);
        break;
    }
}

void SimulatedAds::cancelListener(const AdsListener* listener) {
    if (!listener) return;
    // Events are blanked, not erased, because deliver must still count the loaded advert or finish
    // initialization.
    for (auto& [key, e] : pending_) {
        if (e.owner != listener) continue;
        e.init = nullptr;
        e.load = nullptr;
        e.show = nullptr;
        e.owner = nullptr;
    }
    // The completion event does not exist yet and will copy these pointers, so clearing pending_
    // alone would still let the listener be called.
    if (playing_ && playing_->owner == listener) {
        playing_->listener = nullptr;
        playing_->owner = nullptr;
    }
    for (Queued& q : waiting_) {
        if (q.owner != listener) continue;
        q.listener = nullptr;
        q.owner = nullptr;
    }
}

void SimulatedAds::setFill(std::string_view placementId, bool fill) {
    fill_[std::string(placementId)] = fill;
}

void SimulatedAds::failNextInitialization(AdsError error) {
    // Stays armed until an initialize call made before initialization has completed; one made
    // afterwards succeeds without using it.
    initFailure_ = error;
}

void SimulatedAds::failNextShow(AdsError error) {
    showFailure_ = error;
}

void SimulatedAds::setNextShowResult(AdsCompletion state) {
    // Goes to the next show to start, which may be one already waiting. The playing show has its
    // result and changes only through finishShow.
    nextResult_ = state;
}

bool SimulatedAds::finishShow(AdsCompletion state) {
    if (!playing_) return false;
    playing_->result = state;
    // Moving the end to now_ makes advanceShows close this show and start the next waiting one at
    // once, though listeners hear of both only in a later update.
    playing_->endsAt = now_;
    advanceShows(now_);
    return true;
}

bool SimulatedAds::clickShow() {
    if (!playing_) return false;
    Event e;
    e.kind = Kind::ShowClick;
    e.show = playing_->listener;
    e.owner = playing_->owner;
    e.placement = playing_->placement;
    // The show goes on after a click. If finishShow follows at the same time, the lower sequence
    // number delivers the click first.
    schedule(now_, std::move(e));
    return true;
}

std::optional<SimulatedAds::ShowStatus> SimulatedAds::currentShow() const {
    if (!playing_) return std::nullopt;
    // The time left is measured against now_, so it does not run down between updates.
    return ShowStatus{playing_->placement, std::max(0.0, playing_->endsAt - now_)};
}

void SimulatedAds::reset() {
    // Without this, update would hold the clock at its old value, since it never moves backwards.
    // Queued events are dropped without a callback, and timings_ is kept.
    now_ = 0;
    nextSeq_ = 0;
    initialized_ = false;
    initDoneAt_.reset();
    initFailure_.reset();
    showFailure_.reset();
    nextResult_ = AdsCompletion::Completed;
    fill_.clear();
    ready_.clear();
    pending_.clear();
    playing_.reset();
    waiting_.clear();
}

} // namespace eng
