#pragma once

// The program body of qdsupport, the support and update centre.
int qdsupportMain(int argc, char **argv);
