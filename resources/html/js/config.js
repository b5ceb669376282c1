// The exporter puts the player's configuration here.
<!-- CONFIG -->
