"""The HUD's panels, one module each. Each builds its panel for a Place (where
it sits in the scene) and names its widgets relative to that place, both in
the panel and in what binds to them."""
