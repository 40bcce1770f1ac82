
    %FL00 files in %AL00: %BL00 bytes, %NL00 new, %OL00 offline.
