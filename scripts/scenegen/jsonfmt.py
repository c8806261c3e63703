"""How the scene files are written: stable numbers, short lines."""
import json


def dump(value, indent=0, width=118):
    """JSON with short containers on one line and long ones broken up, two spaces a level."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [pad + json.dumps(k) + ": " + dump(v, indent + 2, width) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def r(x, digits=3):
    """Rounds a number (or the numbers of a list) for stable, short output."""
    if isinstance(x, (list, tuple)):
        return [r(v, digits) for v in x]
    v = round(float(x), digits)
    return int(v) if v == int(v) and abs(v) < 1e6 else v
