/*
 * cellularnoise_forms: the eight calling forms of cellularnoise on one
 * surface, as a 4 x 2 grid over s and t.
 *   top row:    the forms that take (x, y), the position (x, y, 0)
 *   bottom row: the forms that take a point
 *   columns, left to right: F1 as the result; F1 written into a variable;
 *   F1 and F2, shown as the cell borders; F1, F2 and the nearest point's
 *   identifier, shown as one colour per cell.
 * F1 is the distance to the nearest feature point, F2 to the second nearest.
 *
 *   frequency  scales shader space before the noise sees it
 *   border     how wide the cell borders are, in units of distance
 */
surface cellularnoise_forms(float frequency = 4; float border = 0.1)
{
    point Pn = transform("shader", P) * frequency;
    float x = xcomp(Pn);
    float y = ycomp(Pn);

    /* F1 as the result: dark at the feature points, brighter between them. */
    float near2 = float cellularnoise(x, y);
    float near3 = float cellularnoise(Pn);

    /* The same F1, written into the last argument. */
    float f1a = 0;
    float f1b = 0;
    cellularnoise(x, y, f1a);
    cellularnoise(Pn, f1b);

    /* F1 and F2: F2 - F1 falls to 0 on the borders between cells. */
    float f1c = 0;
    float f2c = 0;
    float f1d = 0;
    float f2d = 0;
    cellularnoise(x, y, f1c, f2c);
    cellularnoise(Pn, f1d, f2d);
    float edge2 = smoothstep(0, border, f2c - f1c);
    float edge3 = smoothstep(0, border, f2d - f1d);

    /* F1, F2 and the identifier of the nearest feature point: the same
     * identifier over a whole cell, so a colour looked up from it paints
     * each cell in one flat colour. */
    float f1e = 0;
    float f2e = 0;
    float ide = 0;
    float f1f = 0;
    float f2f = 0;
    float idf = 0;
    cellularnoise(x, y, f1e, f2e, ide);
    cellularnoise(Pn, f1f, f2f, idf);
    color cell2 = color cellnoise(ide);
    color cell3 = color cellnoise(idf);

    float column = clamp(floor(s * 4), 0, 3);
    float row = clamp(floor(t * 2), 0, 1);
    color shown = 0;
    if (row == 0) {
        if (column == 0) shown = near2;
        else if (column == 1) shown = f1a;
        else if (column == 2) shown = edge2;
        else shown = cell2 * smoothstep(0, border, f2e - f1e);
    } else {
        if (column == 0) shown = near3;
        else if (column == 1) shown = f1b;
        else if (column == 2) shown = edge3;
        else shown = cell3 * smoothstep(0, border, f2f - f1f);
    }
    Oi = Os;
    Ci = Os * shown;
}
