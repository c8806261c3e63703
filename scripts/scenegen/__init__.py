"""The scene writer: builds assets/scenes/race.json, freeflight.json and menu.json.

Run it as scripts/make_race_scene.py. The pieces shared by the scenes (the
quadcopter, the HUD panels, the gate ring, the world dressing) are built in
one place each, so the scenes stay consistent with each other."""
