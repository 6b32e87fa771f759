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
    /// The closest two soldiers: their distance as a share of their radii sum (at most 1) and in
    /// metres (at most their radii sum).
    struct Spacing {
        double ofRadii = 1, metres = 1e9;
        Spacing worse(const Spacing& o) const {
            return {ofRadii < o.ofRadii ? ofRadii : o.ofRadii, metres < o.metres ? metres : o.metres};
        }
    };
    Spacing spacing() const;
    double closestSpacing() const { return spacing().ofRadii; }
    /// Milliseconds taken to destroy the whole scene at once.
    double unloadMs();

  private:
    ArenaRun() = default;
    std::unique_ptr<Runtime> rt_;
    int soldiers_ = 0;
    int frame_ = 0;
};

} // namespace app
