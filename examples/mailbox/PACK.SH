#!/bin/sh
# The archiver of the example: zip, called as PACKCOMMAND.
exec zip "$@"
