#pragma once
// The window's drawing on a thread of its own. It holds the GL context and runs the frames it is
// handed one at a time, so the game steps and builds the next frame while the last one is filled
// and shown: a software renderer spends most of a frame there. One frame at most is in flight.
//
// The rule: only the frame's plan crosses to this thread. A job draws what the game thread
// finished building (triangles, the interface's draw lists, a level card's view) and touches
// no game object, no world and no scene: opening a scene, collecting a view and building the
// picture all happen on the game thread. The thread is marked as one that draws
// (eng::game_thread), so a game object made or let go in a job is reported and fails the test
// that ran it.
//
// Where the context cannot move (a single-threaded browser) there is no thread at all: each job
// runs on the caller as it is handed over, and the frame is the same.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace fe {

class RenderThread {
  public:
    /// Makes the context current on the calling thread (true) or on none (false); says whether
    /// it could.
    using MakeCurrent = std::function<bool(bool current)>;

    /// Takes the context over from the calling thread, where it must be current. Where it cannot
    /// be moved the jobs run on the calling thread instead, as they are handed over.
    explicit RenderThread(MakeCurrent makeCurrent);
    /// Finishes the last job and gives the context back to the thread that made this one.
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    /// Waits for the job before, then hands this one over and returns at once.
    void post(std::function<void()> job);
    /// Runs this job and waits for it: for the rare calls the caller needs done (textures, reading
    /// the screen back).
    void run(std::function<void()> job);
    /// Until the last job handed over is done. A job's exception comes out here.
    void wait();
    /// Whether the jobs run apart from the caller.
    bool apart() const { return thread_.joinable(); }

  private:
    void loop();

    MakeCurrent makeCurrent_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool busy_ = false, stopping_ = false, started_ = false, moved_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace fe
