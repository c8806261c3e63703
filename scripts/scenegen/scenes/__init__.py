"""One module per scene file: each builds the whole scene as a JSON value."""
