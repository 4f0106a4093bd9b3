/* A C program built against the installed library through pkg-config: a
 * few values of every family, over arrays, a grid, the rows' forms and a
 * fractal sum, and refused calls with their sentences. */
#include <shadeops/shadeops.h>

#include <stdio.h>

/* Returns 1 at the first group of calls that goes wrong, with a message on stderr, so stdout
   carries the table only when every check has passed. */
int main(void) {
    const float x[4] = {0.5f, 1.25f, -3.75f, 10.5f}, y[4] = {0.25f, 2.5f, 7.0f, -1.5f}, angle[4] = {0, 1, 2, 3};
    const double dx[4] = {0.5, 1.25, -3.75, 10.5}, dy[4] = {0.25, 2.5, 7.0, -1.5}, dz[4] = {0, 0, 0, 0};
    float noise[4], simplex[4], swirl[4];
    double f1[4];
    /* Zero means success, so || stops at the first failing call; the NULLs decline the optional
       derivatives, F2 and identifiers. */
    if (shadeops_noise2(x, y, noise, 4) || shadeops_snoise2(x, y, simplex, 4) ||
        shadeops_srdnoise2(x, y, angle, swirl, NULL, NULL, 4) || shadeops_worley(dx, dy, dz, f1, NULL, NULL, 4)) {
        fprintf(stderr, "noise_table: a batch call failed\n");
        return 1;
    }
    /* Sizes follow the calls below: 4 by 2 grid points need 8 floats, and 4 points of 3 channels
       need 12. */
    float grid[8], color[12], cell[4], fbm[8];
    const float z = 0.5f;
    const shadeops_fractal_params params = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE);
    if (shadeops_noise2_grid(x, 4, y, 2, grid) || shadeops_improvednoise2(x, y, 3, color, 4) ||
        shadeops_cellularnoise(x, y, angle, cell, NULL, NULL, 4) ||
        shadeops_fractal_grid(&params, x, 4, y, 2, &z, 1, 0.0f, NULL, fbm)) {
        fprintf(stderr, "noise_table: a grid, row or fractal call failed\n");
        return 1;
    }
    /* Both calls get output arrays already filled and printed below, so a refusal that wrote to
       them would alter the table. */
    if (shadeops_noise1(NULL, noise, 4) != SHADEOPS_NULL_POINTER ||
        shadeops_simplexnoise2_grid(x, 4, y, 2, 2, grid) != SHADEOPS_UNKNOWN_FORM) {
        fprintf(stderr, "noise_table: a null input or a channel count of 2 was not refused\n");
        return 1;
    }
    printf("refused: %s\n", shadeops_status_string(SHADEOPS_UNKNOWN_FORM));
    printf("libshadeops %s\n", shadeops_version());
    for (int i = 0; i < 4; ++i) {
        /* For i = 1 the color index is 5, the last channel of the second point; only the first
           four of the eight grid and fbm values are shown. */
        printf("%9.6f %9.6f %9.6f %9.6f %9.6f %9.6f %9.6f %9.6f\n", noise[i], simplex[i], swirl[i], f1[i], grid[i],
               color[3 * i + 2], cell[i], fbm[i]);
    }
    return 0;
}
