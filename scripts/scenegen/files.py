"""Where the scene files live."""
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
SCENES = ROOT / "assets" / "scenes"
