"""Object paths in a scene, so that a piece names what is inside it relative to itself."""


class Place:
    """Where an object sits in the scene: its path from a scene root ("HUD/SticksPanel").

    A panel is built for a place and names its own widgets relative to it
    (`at("Name/Text")`); whatever binds to those widgets asks the same place.
    Moving or renaming a panel is then one path in the scene module."""

    def __init__(self, path):
        self.path = path

    def __call__(self, relative=""):
        return self.path + "/" + relative if relative else self.path

    def child(self, name):
        return Place(self(name))

    @property
    def name(self):
        return self.path.rsplit("/", 1)[-1]
