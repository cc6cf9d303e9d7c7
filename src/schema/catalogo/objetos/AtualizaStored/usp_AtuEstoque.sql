CREATE PROCEDURE usp_AtuEstoque
  @codigo numeric(6),
  @data datetime,
  @movto char(3),
  @docto char(12),
  @quant numeric(12,4),
  @unitario numeric(8,2),
  @descAcres numeric(7,2),
  @tipo char(1),
  @codUser numeric(4),
  @codfil numeric(4),
  @info CHAR(12),
  @estloc numeric(6),
  @PK_RAZA bigint OUTPUT,
  @lote int{{#Est_GradeCor}} , @grade numeric( 4 ) , @cor numeric( 3 ) {{/Est_GradeCor}}
WITH ENCRYPTION AS
begin
  SET NOCOUNT ON
  DECLARE @custo numeric(8,2)
  DECLARE @tipoProd char(2)
  DECLARE @saldo numeric(12,4)
  DECLARE @saldoLoc numeric(11,4)
  DECLARE @erro nvarchar(2048)

  SET @PK_RAZA = -1
  -- Lot 0 means no lot: the balance and the ledger keep NULL (ESTQT.LOTE refers to ESTLOTE).
  IF @lote = 0
    SET @lote = NULL

  SELECT @custo = e.custo,
         @tipoProd = e.tipo
  FROM {{FonteProduto}} e
  WHERE e.codigo = @codigo

  BEGIN TRY
    BEGIN TRANSACTION

    IF @tipoProd IN ( '07' , '08' , '09' )
    BEGIN
      -- Products of these types keep no stock: their balance rows of the branch are set aside
      -- (negative product code, the type in assinatura) and nothing is posted.
      UPDATE estqt
      SET codprod = -codprod,
          assinatura = @tipoProd
      WHERE codprod = @codigo
        AND codfil = @codfil
    END
    ELSE
    BEGIN
      IF EXISTS ( SELECT 1
                  FROM estqt
                  WHERE codprod = @codigo
                    AND codfil = @codfil
                    AND ISNULL( lote , 0 ) = ISNULL( @lote , 0 ){{#Est_GradeCor}}
                    AND ISNULL( grade , 0 ) = ISNULL( @grade , 0 )
                    AND ISNULL( cor , 0 ) = ISNULL( @cor , 0 ){{/Est_GradeCor}} )
        UPDATE estqt
        SET qtd = ISNULL( qtd , 0 ) + CASE WHEN @tipo = 'D' THEN @quant ELSE 0 END,
            qtl = ISNULL( qtl , 0 ) + CASE WHEN @tipo = 'D' THEN 0 ELSE @quant END,
            dt = @data
        WHERE codprod = @codigo
          AND codfil = @codfil
          AND ISNULL( lote , 0 ) = ISNULL( @lote , 0 ){{#Est_GradeCor}}
          AND ISNULL( grade , 0 ) = ISNULL( @grade , 0 )
          AND ISNULL( cor , 0 ) = ISNULL( @cor , 0 ){{/Est_GradeCor}}
      ELSE
        INSERT INTO estqt ( codprod , codfil , qtl , qtd , dt , ativo , lote{{#Est_GradeCor}} , grade , cor{{/Est_GradeCor}} )
        VALUES ( @codigo ,
                 @codfil ,
                 CASE WHEN @tipo = 'D' THEN 0 ELSE @quant END ,
                 CASE WHEN @tipo = 'D' THEN @quant ELSE 0 END ,
                 @data ,
                 'S' ,
                 @lote{{#Est_GradeCor}} ,
                 @grade ,
                 @cor{{/Est_GradeCor}} )

      -- assinatura = codprod|yyyymmdd|hhmmss|qtl|qtd from the row's values after the move (both
      -- quantities are set by now), e.g. '101|20190305|102030|12.5000|0.0000'.
      UPDATE estqt
      SET assinatura = CAST( codprod AS varchar( 6 ) ) + '|'
                     + CONVERT( varchar( 8 ) , dt , 112 ) + '|'
                     + REPLACE( CONVERT( varchar( 8 ) , dt , 108 ) , ':' , '' ) + '|'
                     + CAST( qtl AS varchar( 20 ) ) + '|'
                     + CAST( qtd AS varchar( 20 ) )
      WHERE codprod = @codigo
        AND codfil = @codfil
        AND ISNULL( lote , 0 ) = ISNULL( @lote , 0 ){{#Est_GradeCor}}
        AND ISNULL( grade , 0 ) = ISNULL( @grade , 0 )
        AND ISNULL( cor , 0 ) = ISNULL( @cor , 0 ){{/Est_GradeCor}}

      SELECT @saldo = CASE WHEN @tipo = 'D' THEN qtd ELSE qtl END
      FROM estqt
      WHERE codprod = @codigo
        AND codfil = @codfil
        AND ISNULL( lote , 0 ) = ISNULL( @lote , 0 ){{#Est_GradeCor}}
        AND ISNULL( grade , 0 ) = ISNULL( @grade , 0 )
        AND ISNULL( cor , 0 ) = ISNULL( @cor , 0 ){{/Est_GradeCor}}

      -- valortot is quantity times unit price; the discount or addition stays in descacres.
      INSERT INTO razaloja ( codprod , data , movto , processo , quant , unitario , descacres , saldo ,
                             custo , valortot , coduser , codfil , info , tipo , lote{{#Est_GradeCor}} , grade , cor{{/Est_GradeCor}} )
      VALUES ( @codigo ,
               @data ,
               @movto ,
               @docto ,
               @quant ,
               @unitario ,
               @descAcres ,
               @saldo ,
               @custo ,
               ROUND( @quant * @unitario , 2 ) ,
               @codUser ,
               @codfil ,
               @info ,
               @tipo ,
               @lote{{#Est_GradeCor}} ,
               @grade ,
               @cor{{/Est_GradeCor}} )
      -- The key of this session's own insert, even when others post at the same time.
      SET @PK_RAZA = SCOPE_IDENTITY()

      IF @estloc > 0
      BEGIN
        IF EXISTS ( SELECT 1
                    FROM estlocqt
                    WHERE codprod = @codigo
                      AND codloc = @estloc
                      AND codfil = @codfil )
          UPDATE estlocqt
          SET quantd = ISNULL( quantd , 0 ) + @quant
          WHERE codprod = @codigo
            AND codloc = @estloc
            AND codfil = @codfil
        ELSE
          INSERT INTO estlocqt ( codprod , codloc , quantd , codfil )
          VALUES ( @codigo , @estloc , @quant , @codfil )

        SELECT @saldoLoc = quantd
        FROM estlocqt
        WHERE codprod = @codigo
          AND codloc = @estloc
          AND codfil = @codfil

        INSERT INTO razalocdep ( chavepri , locdep , slocdep )
        VALUES ( @PK_RAZA , @estloc , @saldoLoc )
      END
    END

    COMMIT TRANSACTION
  END TRY
  BEGIN CATCH
    IF @@TRANCOUNT > 0
      ROLLBACK TRANSACTION
    SET @PK_RAZA = -1
    SET @erro = ERROR_MESSAGE()
    RAISERROR( '%s' , 16 , 1 , @erro )
  END CATCH
end
