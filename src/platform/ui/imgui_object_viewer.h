#pragma once

class UiSystem;

// The inspector window (inside an ImGui frame): every scene object in tree
// order with its active flag, and each component with its enabled flag and
// its registered fields as they read now. The flags can be switched.
void drawUiInspector(UiSystem& ui);
