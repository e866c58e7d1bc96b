#pragma once

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

class MenuHandler;
class Hints;
class SoundManager;

/// The settings modal: the sound switch, the effects' and the music's switches and volumes,
/// reduced effects, fullscreen, the beginner's hints, the feedback and community links, the save's export and import,
/// the keys, and the way to the statistics. Also creates the scene's `DisplaySettings`, which the save fills at the
/// load. The modal is centred on the canvas, so it stays whole on a screen shorter than the default. Returns the
/// modal's object (hidden); the menu handler shows it.
platform::GameObject& BuildSettings(platform::Scene& scene, platform::GameObject& canvas, MenuHandler& menu,
                                    SoundManager& sound, Hints& hints);
