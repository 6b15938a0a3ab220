#pragma once

// The builder's banner line and its usage text.
void PrintBanner();
void PrintBuilderUsage();
