#pragma once

class ComponentRegistry;

// Registers the UI component types (Canvas, RectTransform, Image, RawImage,
// Text, Outline, Mask, Button, Slider, TextField) so scene files can name them.
void registerUiComponents(ComponentRegistry& registry);
