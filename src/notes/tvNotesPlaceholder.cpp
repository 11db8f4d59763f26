// placeholder until the note model lands
