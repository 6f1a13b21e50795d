#!/bin/sh
# The stand-in default browser: records every address it is asked to open, one a line.
printf '%s\n' "$@" >> "$STANDIN_BROWSER_LOG"
