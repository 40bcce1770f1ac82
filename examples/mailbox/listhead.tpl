%ZC79
%DL00 %TL00
Sysop: %YL00

