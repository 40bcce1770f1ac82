
=== %AL40 %IL00
Files newer than %ML00 days carry the mark.

