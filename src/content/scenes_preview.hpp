// A scene for looking at the front end before the real scenes exist: the shaft of the
// current setting scrolling slowly, two gelmos animating through every skin, hazards, a
// power-up and a boss, a few UI icons, texts and a button that switches the setting.
#pragma once

namespace gelmo {

// Builds the preview into the current world (the art must be registered).
void BuildPreviewScene();
// Registers BuildPreviewScene as the scene at `index`.
void RegisterPreviewScene(int index);

}  // namespace gelmo
