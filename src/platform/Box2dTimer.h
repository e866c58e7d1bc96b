#pragma once

namespace platform {

/// The packaged Box2D (2.4) times the parts of every step for its profile (`b2World::GetProfile`)
/// with `b2Timer`, which reads the wall clock: twice per step part, and seven times for every
/// island, where every ball is an island of its own. At 50 balls that was about half of the step.
/// The game never reads the profile, so this program defines `b2Timer`'s three functions itself,
/// as doing nothing: the library calls them through its procedure linkage table, so the
/// definitions in the executable are the ones it reaches. The timer only ever feeds the profile
/// and two statistics of the time-of-impact solver, never the simulation.
///
/// Called by `PhysicsWorld`'s constructor. It does nothing; naming it makes the linker take the
/// replacement out of the static library into every program with a physics world, since an
/// archive member that nothing names is left out and nothing else in our code names `b2Timer`.
void UseQuietBox2dTimer();

}  // namespace platform
