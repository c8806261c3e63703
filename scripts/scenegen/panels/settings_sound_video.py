"""The sound and video page: master volume and mute, full screen, vertical sync and the frame-rate cap."""
from . import settings_controls as c


def build(at):
    return c.page(at, "Sound and video", [
        c.slider_row(at, "Volume", "Master volume", "sound.volume", (40, -120), "0.00"),
        c.toggle_row(at, "Mute", "Mute", "sound.mute", (40, -210)),
        c.toggle_row(at, "FullScreen", "Full screen", "video.fullscreen", (40, -330)),
        c.toggle_row(at, "VSync", "Vertical sync", "video.vsync", (40, -420)),
        c.slider_row(at, "FrameRateCap", "Frame-rate cap", "video.fps_cap", (40, -510), unit=" fps",
                     zero_text="no cap"),
        c.note("Note", "F11 switches full screen at any time.", (40, -610)),
    ])
