
%FR06 files, %NR04 new, %OR04 offline, %BL00 bytes in all.
