#pragma once
// One scaling run in the generated arena: soldiers chase the heroine round a wide circle.
#include <functional>
#include <memory>
#include <string>

namespace app {

class Runtime;

class ArenaRun {
  public:
    /// Null with a message when the arena cannot be built.
    static std::unique_ptr<ArenaRun> start(int soldiers, std::string& error);
    ~ArenaRun();
    /// One frame of the chase.
    void frame();
    int moving() const;
    /// The closest two soldiers' distance as a share of their radii sum.
    double closestSpacing() const;
    /// Milliseconds taken to destroy the whole scene at once.
    double unloadMs();

  private:
    ArenaRun() = default;
    std::unique_ptr<Runtime> rt_;
    int soldiers_ = 0;
    int frame_ = 0;
};

} // namespace app
