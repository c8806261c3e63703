"""The on-screen message line, and the calls that show a message on it."""
from ..widgets import WHITE, call, shadow, text_comp, rect, ui


def build(at):
    return ui(at.name, rect((0.5, 1), (0.5, 1), (0, -112), (1100, 64)),
              [text_comp("", 40, WHITE, "MiddleCenter", True), shadow(2.5),
               {"type": "DisplayMsg", "msgTxt": at()}])


def say(at, text, seconds_quick=True):
    """A button call that shows `text`: for a few seconds, or (not quick) until the next message."""
    return call(at(), "DisplayMsg", "displayQuickMsg" if seconds_quick else "displayMsg", text)


def on_enable(at, text, extra=None):
    """Actions of an ActionEvents that show `text` when its object is switched on."""
    actions = dict(extra or {})
    actions.update({"sendMsg": True, "stringMsg": "displayQuickMsg", "argument": text, "sendMsgTargets": [at()]})
    return actions
